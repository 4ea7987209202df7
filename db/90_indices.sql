-- Indexes for the look-ups that the writers and readers make by a column
-- other than a table's key, so that the server's time for one call does not
-- grow with the branch's history.

-- The next part of a loan's disbursement schedule still to be paid out, and
-- whether any is left.
create index ministracion_pendiente on ministracion (prestamoid, noministracion) where dispersada = 0;

-- What a transaction registered: its movements, payments and cash count.
create index movimiento_transaccion on movimiento (transaccionid);
create index abono_transaccion on abono (transaccionid);
create index tabulacion_transaccion on tabulacion (transaccionid);

-- A contract's movements and a loan's payments, in date order.
create index movimiento_contrato on movimiento (contratoid, fecha);
create index abono_prestamo on abono (prestamoid, fecha);

-- Whether an authorisation already served a movement or a payment.
create index movimiento_autorizacion on movimiento (autorizacionid) where autorizacionid <> 0;
create index abono_autorizacion on abono (autorizacionid) where autorizacionid <> 0;

-- The day of a series or a branch: folios, movements and payments by date.
create index folio_fecha on folio (fecha, serie);
create index movimiento_fecha on movimiento (fecha, serie);
create index abono_fecha on abono (fecha, serie);

-- The transactions of a day: by their date, and while they have none
-- (taken, not yet registered) by the time they were taken.
create index transaccion_fecha on transaccion (fecha);
create index transaccion_tomada_sin_fecha on transaccion (tomada) where fecha is null;

-- A client's contracts and loans, a group's loans and a loan's notes.
create index contrato_cliente on contrato (clienteid);
create index prestamo_cliente on prestamo (clienteid);
create index prestamo_grupo on prestamo (grupoid);
create index gestion_prestamo on gestion (prestamoid);
