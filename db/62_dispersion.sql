-- Loan disbursements at the counter (the loans and group members waiting for
-- their money), the contract a bulk-deposit line goes to, and the
-- cancellation of a registered folio, which undoes what the folio registered.

-- The client's loans of the session's branch with a part of their schedule
-- still to be paid out: loan id, reference (for a group loan the group's
-- reference, a blank and its name) and the amount of that next part.
create function sprestamosxdispersar(p_cliente integer)
returns table(prestamoid integer, referencia varchar, monto text)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    s integer;
begin
    perform kavro_llamada('sprestamosxdispersar', kavro_txt(p_cliente));
    s := (kavro_usuario_sesion()).sucursalid;
    return query
        select p.prestamoid, p.referencia,
               kavro_texto_moneda((select m.monto from ministracion m
                                    where m.prestamoid = p.prestamoid and m.dispersada = 0
                                    order by m.noministracion limit 1))
          from prestamo p
         where p.clienteid = p_cliente and p.sucursalid = s and p.estatusprestamoid in (1, 2)
           and exists (select 1 from ministracion m where m.prestamoid = p.prestamoid and m.dispersada = 0)
         order by p.prestamoid;
end $$;
revoke execute on function sprestamosxdispersar(integer) from public;
grant execute on function sprestamosxdispersar(integer) to kavro_cajero;

-- The member loans of a group, by the group's reference, that still have a
-- part to pay out, in the order of the members' numbers: loan, client, key,
-- member number, name, amount of the next part and the member's open "AA"
-- contract (0 when the member has none).
create function sprestamosxdispersarg(p_grupo text)
returns table(prestamoid integer, clienteid integer, clave varchar, numero integer, nombre text, monto text,
              contratoid integer)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    s integer;
begin
    perform kavro_llamada('sprestamosxdispersarg', kavro_txt(p_grupo));
    s := (kavro_usuario_sesion()).sucursalid;
    return query
        select p.prestamoid, c.clienteid, c.clave, p.numero,
               (c.nombre || ' ' || c.paterno || ' ' || c.materno)::text,
               kavro_texto_moneda((select m.monto from ministracion m
                                    where m.prestamoid = p.prestamoid and m.dispersada = 0
                                    order by m.noministracion limit 1)),
               coalesce((select k.contratoid from contrato k
                          where k.clienteid = c.clienteid and k.productopid = 'AA' and k.estatuscontratoid = 1
                          order by k.contratoid limit 1), 0)
          from grupo g
          join prestamo p on p.grupoid = g.grupoid
          join cliente c on c.clienteid = p.clienteid
         where g.referencia = p_grupo and p.sucursalid = s and p.estatusprestamoid in (1, 2)
           and exists (select 1 from ministracion m where m.prestamoid = p.prestamoid and m.dispersada = 0)
         order by p.numero, p.prestamoid;
end $$;
revoke execute on function sprestamosxdispersarg(text) from public;
grant execute on function sprestamosxdispersarg(text) to kavro_cajero;

-- The client's open contract of a savings product, for one line of a bulk
-- deposit file; no row when the client has none.
create function fcontratocargadep(p_cliente integer, p_producto text) returns table(contratoid integer)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('fcontratocargadep', kavro_txt(p_cliente), kavro_txt(p_producto));
    return query select c.contratoid from contrato c
                  where c.clienteid = p_cliente and c.productopid = p_producto and c.estatuscontratoid <> 9
                  order by c.contratoid limit 1;
end $$;
revoke execute on function fcontratocargadep(integer, text) from public;
grant execute on function fcontratocargadep(integer, text) to kavro_cajero;

-- Who cancelled which folio, when and why.
create table cancelacionfolio (
    cancelacionid serial primary key,
    folio integer not null unique references folio,
    concepto varchar(120) not null default '',
    serie varchar(3) not null,
    usuario text not null default session_user,
    momento timestamptz not null default clock_timestamp()
);

-- The other folios in force that paid on a loan or paid out a part of it
-- after a moment, as the cashier names them ("A01-1005 del 16/12/2026"), or
-- null when there are none.
create function kavro_folios_posteriores(p_prestamo integer, p_desde timestamptz, p_folio integer) returns text
language sql stable set search_path = pg_catalog, public, pg_temp as $$
    select string_agg(f.serie || '-' || kavro_texto_numero(f.folio) || ' del ' || to_char(f.fecha, 'DD/MM/YYYY'), ', '
                      order by f.folio)
      from folio f
     where f.folio <> p_folio and f.cancelado = '0'
       and (exists (select 1 from abono b where b.folio = f.folio and b.prestamoid = p_prestamo and b.cancelado = '0'
                                             and b.registrado > p_desde)
            or exists (select 1 from movimiento m where m.folio = f.folio and m.prestamoid = p_prestamo
                                                     and m.tipomovimiento = 'M' and m.cancelado = '0'
                                                     and m.registrado > p_desde))
$$;
revoke execute on function kavro_folios_posteriores(integer, timestamptz, integer) from public;

-- A loan the portfolio download replaced from the central database after a
-- movement was registered no longer holds what that movement left on it:
-- undoing the movement here would put back figures the central has since
-- replaced, so its cancellation is refused with the reason.
create function kavro_revisa_bajada(p prestamo, p_registrado timestamptz, p_folio integer) returns void
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
declare
    cuando timestamptz;
begin
    select max(b.momento) into cuando from prestamo_bajado b
     where b.prestamoid = p.prestamoid and b.importes and b.momento > p_registrado;
    if cuando is not null then
        raise exception 'El préstamo % se actualizó desde la central el % después del folio %; su cancelación ya no puede devolverlo a como estaba: pídala a la oficina central',
            p.referencia, to_char(cuando, 'DD/MM/YYYY HH24:MI'), p_folio;
    end if;
end $$;
revoke execute on function kavro_revisa_bajada(prestamo, timestamptz, integer) from public;

-- Undoes every movement and loan payment of a folio that is still in force:
-- deposits leave the contract, withdrawals come back to it, a disbursement
-- leaves the contract and the loan and its part of the schedule waits again,
-- a payment gives the loan its capital back and puts back the date of the
-- last payment and the unpaid interests it replaced. Refuses what can no
-- longer be undone (money already taken out of the contract, a loan paid on
-- since).
create function kavro_revierte_folio(p_folio integer) returns void
language plpgsql set search_path = pg_catalog, public, pg_temp as $$
declare
    m movimiento;
    a abono;
    c contrato;
    p prestamo;
    mi ministracion;
    posteriores text;
begin
    for m in select * from movimiento x where x.folio = p_folio and x.cancelado = '0'
              order by x.movimientoid for update loop
        select * into c from contrato x where x.contratoid = m.contratoid for update;
        if m.tipomovimiento in ('D', 'I', 'M') then
            if c.saldo < m.importe + m.monto then
                raise exception 'El contrato % ya no tiene los % que el folio % depositó', c.numero,
                    kavro_texto_moneda(m.importe + m.monto), p_folio;
            end if;
            update contrato x set saldo = x.saldo - m.importe - m.monto,
                                  estatuscontratoid = case when m.tipomovimiento = 'I' and x.saldo - m.importe = 0
                                                           then 4 else x.estatuscontratoid end
             where x.contratoid = m.contratoid;
        elsif m.tipomovimiento = 'R' then
            update contrato x set saldo = x.saldo + m.importe where x.contratoid = m.contratoid;
        end if;
        if m.tipomovimiento = 'M' then
            select * into p from prestamo x where x.prestamoid = m.prestamoid for update;
            posteriores := kavro_folios_posteriores(m.prestamoid, m.registrado, p_folio);
            if posteriores is not null or p.saldocapital < m.monto then
                raise exception 'El préstamo % ya recibió abonos o dispersiones después de esta dispersión; cancele primero esos folios (%)',
                    p.referencia, coalesce(posteriores, 'abonos que no son de esta sucursal');
            end if;
            perform kavro_revisa_bajada(p, m.registrado, p_folio);
            select * into mi from ministracion x where x.ministracionid = m.ministracionid;
            update ministracion x set dispersada = 0, transaccionid = 0 where x.ministracionid = m.ministracionid;
            update prestamo x
               set interesadeudado = mi.interesadeudadoanterior,
                   moratorioadeudado = mi.moratorioadeudadoanterior,
                   fechaintereses = mi.fechainteresesanterior
             where x.prestamoid = m.prestamoid;
            update prestamo x
               set saldocapital = x.saldocapital - m.monto,
                   dispersado = '0',
                   estatusprestamoid = case when exists (select 1 from ministracion y
                                                          where y.prestamoid = x.prestamoid and y.dispersada = 1)
                                            then x.estatusprestamoid else 1 end,
                   fechadispersion = case when exists (select 1 from ministracion y
                                                        where y.prestamoid = x.prestamoid and y.dispersada = 1)
                                          then x.fechadispersion end
             where x.prestamoid = m.prestamoid;
        end if;
        update movimiento x set cancelado = '1' where x.movimientoid = m.movimientoid;
    end loop;

    -- The newest payment first, each one putting back what it replaced on its
    -- loan; a payment with a later payment on its loan still in force waits
    -- for that one's cancellation.
    for a in select * from abono x where x.folio = p_folio and x.cancelado = '0' order by x.abonoid desc for update loop
        select * into p from prestamo x where x.prestamoid = a.prestamoid for update;
        posteriores := kavro_folios_posteriores(a.prestamoid, a.registrado, p_folio);
        if posteriores is not null then
            raise exception 'El préstamo % ya recibió abonos o dispersiones después del folio %; cancele primero esos folios (%)',
                p.referencia, p_folio, posteriores;
        end if;
        perform kavro_revisa_bajada(p, a.registrado, p_folio);
        update abono x set cancelado = '1' where x.abonoid = a.abonoid;
        update prestamo x
           set saldocapital = x.saldocapital + a.capital,
               totalpagado = x.totalpagado - a.total,
               interespagado = x.interespagado - a.interes,
               pagosrealizados = greatest(x.pagosrealizados - 1, 0),
               estatusprestamoid = case when x.estatusprestamoid = 3 then 2 else x.estatusprestamoid end,
               fechaliquidacion = case when x.estatusprestamoid = 3 then null else x.fechaliquidacion end,
               fechaultimoabono = a.ultimoabonoanterior,
               interesadeudado = a.interesadeudadoanterior,
               moratorioadeudado = a.moratorioadeudadoanterior
         where x.prestamoid = a.prestamoid;
    end loop;
end $$;
revoke execute on function kavro_revierte_folio(integer) from public;

-- The folio a cancellation names, locked, after the checks both cancellation
-- functions share: the cashier's own series with the right to cancel folios
-- (module 311), a folio of that series that exists on that date and is
-- still in force, and a concept that fits.
create function kavro_folio_a_cancelar(p_fecha date, p_serie text, p_folio integer, p_concepto text,
                                       p_serieusuario text) returns folio
language plpgsql set search_path = pg_catalog, public, pg_temp as $$
declare
    f folio;
begin
    perform kavro_serie_propia(p_serieusuario);
    perform kavro_revisa_dia(p_fecha, 'el folio');
    if not kavro_tiene_modulo(311) then
        raise exception 'La serie % no tiene permiso para cancelar folios', p_serieusuario using errcode = '42501';
    end if;
    if p_serie is distinct from p_serieusuario then
        raise exception 'Solo puede cancelar folios de su serie %', p_serieusuario;
    end if;
    if length(coalesce(p_concepto, '')) > 120 then
        raise exception 'El concepto de la cancelación pasa de 120 caracteres';
    end if;
    select * into f from folio x where x.folio = p_folio and x.serie = p_serie and x.fecha = p_fecha for update;
    if not found then
        raise exception 'El folio % de la serie % con fecha % no existe', p_folio, p_serie, to_char(p_fecha, 'DD/MM/YYYY');
    end if;
    if f.cancelado = '1' then
        raise exception 'El folio % ya fue cancelado', p_folio;
    end if;
    -- A folio of an earlier day changes that day's cut, which may be closed
    -- already: only a series with the right to date movements (315) does it.
    if f.fecha <> kavro_fecha_servidor() and not kavro_tiene_modulo(315) then
        raise exception 'La serie % no tiene permiso para cancelar el folio % del %: cambiaría el corte de caja de ese día (solo puede cancelar folios del día, %)',
            p_serieusuario, p_folio, to_char(f.fecha, 'DD/MM/YYYY'), to_char(kavro_fecha_servidor(), 'DD/MM/YYYY')
            using errcode = '42501';
    end if;
    return f;
end $$;

-- What the cashier is told after cancelling a folio: that the cut of its day
-- changes, when that day is not today; the empty text otherwise.
create function kavro_aviso_cancelacion(f folio) returns text
language sql stable set search_path = pg_catalog, public, pg_temp as $$
    select case when f.fecha = kavro_fecha_servidor() then ''
                else 'El folio ' || f.serie || '-' || kavro_texto_numero(f.folio) || ' era del ' ||
                     to_char(f.fecha, 'DD/MM/YYYY') || ': el corte de caja de ese día cambia' end
$$;
revoke execute on function kavro_aviso_cancelacion(folio) from public;
revoke execute on function kavro_folio_a_cancelar(date, text, integer, text, text) from public;

-- Marks the folio cancelled once its movements are undone.
create function kavro_cierra_cancelacion(p_folio integer, p_concepto text, p_serie text) returns void
language plpgsql set search_path = pg_catalog, public, pg_temp as $$
begin
    update folio x set cancelado = '1' where x.folio = p_folio;
    insert into cancelacionfolio(folio, concepto, serie) values (p_folio, coalesce(p_concepto, ''), p_serie);
end $$;
revoke execute on function kavro_cierra_cancelacion(integer, text, text) from public;

-- Cancels a loan-disbursement folio (kind 1) or a group-payment folio (kind 3);
-- aviso says when the cut of an earlier day changes.
create function fcanceladispercion(p_fecha date, p_serie text, p_folio integer, p_concepto text, p_serieusuario text)
returns table(folio integer, tipo integer, aviso text)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    f folio;
begin
    perform kavro_llamada('fcanceladispercion', kavro_txt(p_fecha), kavro_txt(p_serie), kavro_txt(p_folio),
                          kavro_txt(p_concepto), kavro_txt(p_serieusuario));
    f := kavro_folio_a_cancelar(p_fecha, p_serie, p_folio, p_concepto, p_serieusuario);
    if f.tipo not in (1, 3) then
        raise exception 'El folio % no es de una dispersión ni de un abono grupal', p_folio;
    end if;
    perform kavro_revierte_folio(f.folio);
    perform kavro_cierra_cancelacion(f.folio, p_concepto, p_serieusuario);
    return query select f.folio, f.tipo, kavro_aviso_cancelacion(f);
end $$;
revoke execute on function fcanceladispercion(date, text, integer, text, text) from public;
grant execute on function fcanceladispercion(date, text, integer, text, text) to kavro_cajero;

-- Cancels an ordinary receipt folio (kind 2): deposits, withdrawals,
-- investments and individual loan payments; aviso says when the cut of an
-- earlier day changes.
create function fcancelafolio(p_fecha date, p_serie text, p_folio integer, p_concepto text, p_serieusuario text)
returns table(folio integer, tipo integer, aviso text)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    f folio;
begin
    perform kavro_llamada('fcancelafolio', kavro_txt(p_fecha), kavro_txt(p_serie), kavro_txt(p_folio),
                          kavro_txt(p_concepto), kavro_txt(p_serieusuario));
    f := kavro_folio_a_cancelar(p_fecha, p_serie, p_folio, p_concepto, p_serieusuario);
    if f.tipo <> 2 then
        raise exception 'El folio % no es un recibo normal', p_folio;
    end if;
    perform kavro_revierte_folio(f.folio);
    perform kavro_cierra_cancelacion(f.folio, p_concepto, p_serieusuario);
    return query select f.folio, f.tipo, kavro_aviso_cancelacion(f);
end $$;
revoke execute on function fcancelafolio(date, text, integer, text, text) from public;
grant execute on function fcancelafolio(date, text, integer, text, text) to kavro_cajero;

-- At COMMIT a cancelled folio must have nothing left in force: a cancellation
-- is kept whole or not at all. The check is deferred to the cashier's COMMIT,
-- outside any function of the owner's, so it runs with the owner's rights.
create function kavro_revisa_cancelacion() returns trigger
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('kavro_revisa_cancelacion', kavro_txt(new.folio));
    if exists (select 1 from movimiento m where m.folio = new.folio and m.cancelado = '0')
       or exists (select 1 from abono b where b.folio = new.folio and b.cancelado = '0') then
        raise exception 'El folio % quedó cancelado con movimientos vigentes', new.folio;
    end if;
    return null;
end $$;
revoke execute on function kavro_revisa_cancelacion() from public;

create constraint trigger folio_cancelado_completo after update of cancelado on folio
    deferrable initially deferred for each row when (new.cancelado = '1')
    execute function kavro_revisa_cancelacion();

-- Demo data: group G0300 "LOS GIRASOLES" of three members of branch 1, each
-- with an "AA" account and a loan waiting for its disbursement; its loans
-- are disbursed from the cashier screen of any of its members.
insert into grupo(grupoid, referencia, nombre) values (300, 'G0300', 'LOS GIRASOLES');

insert into cliente(sucursalid, sexo, fechanacimiento, clave, nombre, paterno, materno, fechaalta, calle, colonia, ciudad,
                    ingresomensual, grupoid) values
 (1, 'F', '1984-02-11', '0100300', 'Carmen', 'Vásquez', 'Soto', '2024-06-03', 'Calle Abasolo 210', 'Centro',
  'Oaxaca de Juárez', 5600, 300),
 (1, 'F', '1991-10-27', '0100301', 'Guadalupe', 'Santiago', 'Méndez', '2024-06-03', 'Calle Crespo 48', 'Centro',
  'Oaxaca de Juárez', 4900, 300),
 (1, 'M', '1988-03-05', '0100302', 'Raúl', 'Bautista', 'Luna', '2024-06-03', 'Av. Hidalgo 915', 'Jalatlaco',
  'Oaxaca de Juárez', 6100, 300);

insert into contrato(clienteid, sucursalid, productopid, fechaapertura, numero, saldo)
select c.clienteid, 1, x.producto, '2024-06-03', nextval('contrato_numero_seq'), x.saldo
  from cliente c
  join (values ('0100300', '01', 350.00), ('0100300', 'AA', 0), ('0100301', '01', 120.00), ('0100301', 'AA', 0),
               ('0100302', 'AA', 0)) as x(clave, producto, saldo) on x.clave = c.clave
 order by c.clave, x.producto;

insert into prestamo(sucursalid, productoaid, tipo, frecuencia, plazo, diasperiodo, clienteid, grupoid, numero,
                     estatusprestamoid, referencia, monto, fechasolicitud, fechaautorizacion, fechavencimiento,
                     fechaprimerpago, tasaanual, tasamoratoria, cuotacapital, garantialiquida, contratomutuo, destino,
                     promotor)
select 1, 'G1', 'GRU', 'SEM', 16, 7, c.clienteid, 300, x.numero, 1, 'G0300 GIRASOLES', x.monto, '2026-11-20', '2026-11-27',
       '2027-03-31', '2026-12-16', 60.00, 90.00, x.monto / 16, x.monto / 10, 'CM-2026-03' || x.numero, x.destino,
       'Rubén Aquino'
  from cliente c
  join (values ('0100300', 1, 4000.00, 'Venta de tamales'), ('0100301', 2, 3500.00, 'Costura'),
               ('0100302', 3, 4500.00, 'Taller de bicicletas')) as x(clave, numero, monto, destino) on x.clave = c.clave
 order by x.numero;

insert into ministracion(prestamoid, noministracion, fecha, monto, sucursalid)
select p.prestamoid, 1, '2026-12-02', p.monto, 1 from prestamo p where p.grupoid = 300 order by p.numero;
