-- Capture of the movements on savings contracts: the contract rows of a
-- client that the deposit, investment, withdrawal and disbursement dialogs
-- list, and the demo data they need (an investment waiting for its money and
-- the authorisation codes of the demo clients).

-- The contracts of a client that are not closed, in the column order the
-- capture dialogs read: 0 contratoid, 3 productopid, 5 estatuscontratoid,
-- 8 numero (what the cashier chooses), 11 monto (what an investment takes).
-- Only a signed-in cashier of a branch that exists may read them.
create function scontratoxcliente(p_cliente integer)
returns table(contratoid integer, clienteid integer, sucursalid integer, productopid varchar, fechaapertura date,
              estatuscontratoid integer, tasa numeric, plazo integer, numero integer, saldo numeric,
              fechavencimiento date, monto numeric)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    s integer;
begin
    perform kavro_llamada('scontratoxcliente', kavro_txt(p_cliente));
    s := (kavro_usuario_sesion()).sucursalid;
    if not exists (select 1 from sucursal x where x.sucursalid = s) then
        raise exception 'La sucursal % del usuario % no existe', s, session_user;
    end if;
    if p_cliente is null then
        raise exception 'No ha especificado el cliente';
    end if;
    return query select c.contratoid, c.clienteid, c.sucursalid, c.productopid, c.fechaapertura, c.estatuscontratoid,
                        c.tasa, c.plazo, c.numero, c.saldo, c.fechavencimiento, c.monto
                   from contrato c
                  where c.clienteid = p_cliente and c.estatuscontratoid <> 9
                  order by c.contratoid;
end $$;
revoke execute on function scontratoxcliente(integer) from public;
grant execute on function scontratoxcliente(integer) to kavro_cajero;

-- Demo data. José Luis Martínez Ramírez (0100002) has an investment of
-- 12,345.50 waiting for its money and a programmed savings account whose
-- withdrawals need a code.
insert into contrato(clienteid, sucursalid, productopid, fechaapertura, estatuscontratoid, tasa, plazo, numero, saldo,
                     fechavencimiento, monto)
select 2, 1, '03', date '2025-12-05', 4, 9.00, 120, nextval('contrato_numero_seq'), 0, date '2026-04-04', 12345.50;
insert into contrato(clienteid, sucursalid, productopid, fechaapertura, estatuscontratoid, tasa, numero, saldo)
select 2, 1, '04', date '2023-04-17', 1, 4.50, nextval('contrato_numero_seq'), 6200.00;

-- More demo authorisation codes, issued as a supervisor would: random texts,
-- one per client and purpose, with the bonuses a loan code allows. The server
-- keeps only their digests; the codes themselves are in the test schema, out
-- of every cashier's reach.
select kavro_prueba.kavro_emite_autorizacion(null, c.cliente, c.prestamo, c.bonint, c.bonmor, 'Sofía Ibáñez')
  from (values (1, 0, 0.00, 0.00), (1, 0, 0.00, 0.00), (2, 0, 0.00, 0.00), (2, 0, 0.00, 0.00),
               (1, 1, 150.00, 80.00), (2, 3, 200.00, 0.00)) as c(cliente, prestamo, bonint, bonmor);
