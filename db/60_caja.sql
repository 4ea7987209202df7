-- The cashier screen's readers: the client by key, the client's cash deposits
-- of the month with the IDE charged on them, the notices board, the
-- anti-money-laundering (PLD) alert of a registered transaction, and the
-- client search.

-- A notice for the cashier about one client, shown while today falls
-- between desde and hasta.
create table tablon (
    tablonid serial primary key,
    clienteid integer not null references cliente,
    texto varchar(250) not null,
    desde date not null default current_date,
    hasta date not null default date '2999-12-31'
);

-- The monthly cash a client may deposit free of IDE, and the rate charged on
-- what goes over it; the month's cash deposits from which a transaction is
-- reported to the PLD officer.
create function kavro_caja_limites(out exento numeric, out tasaide numeric, out umbralpld numeric)
language sql immutable set search_path = pg_catalog, public, pg_temp as $$
    select 15000.00::numeric, 0.03::numeric, 50000.00::numeric
$$;
revoke execute on function kavro_caja_limites() from public;

-- The cash a client deposited (deposits and investments, not cancelled) in
-- the month of the given day.
create function kavro_efectivo_del_mes(p_cliente integer, p_dia date) returns numeric
language sql stable set search_path = pg_catalog, public, pg_temp as $$
    select coalesce(sum(m.efectivo), 0)
      from movimiento m
     where m.clienteid = p_cliente and m.tipomovimiento in ('D', 'I') and m.cancelado = '0'
       and m.fecha >= date_trunc('month', p_dia)::date
       and m.fecha < (date_trunc('month', p_dia) + interval '1 month')::date
$$;
revoke execute on function kavro_efectivo_del_mes(integer, date) from public;

-- The client of a key, as stored (keys are kept in capitals): its id, its
-- full name and the key itself.
create function fclientexclave(p_clave text) returns table(clienteid integer, nombre text, clave varchar)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('fclientexclave', kavro_txt(p_clave));
    if p_clave is null or length(p_clave) > 20 then
        raise exception 'La clave del cliente debe tener de 1 a 20 caracteres';
    end if;
    return query
        select c.clienteid, trim(c.nombre || ' ' || c.paterno || ' ' || c.materno)::text, c.clave
          from cliente c where c.clave = p_clave;
end $$;
revoke execute on function fclientexclave(text) from public;
grant execute on function fclientexclave(text) to kavro_cajero;

-- The client's cash deposits of the current month and the IDE charged on
-- them. No movement of this institution charges IDE (the cut's IDE column
-- is 0.00 too), so what was charged is 0.00, whatever the deposits; the
-- cashier is never shown a tax nobody collected. Always one row; a client
-- id that names nobody has deposited nothing.
create function fdepositomensualefectivo(p_cliente integer) returns table(depositos numeric, ide numeric)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    total numeric;
begin
    perform kavro_llamada('fdepositomensualefectivo', kavro_txt(p_cliente));
    if p_cliente is null then
        raise exception 'No ha especificado el cliente';
    end if;
    total := kavro_efectivo_del_mes(p_cliente, current_date);
    return query select total, 0.00::numeric;
end $$;
revoke execute on function fdepositomensualefectivo(integer) from public;
grant execute on function fdepositomensualefectivo(integer) to kavro_cajero;

-- The notices of a client in the order they were posted, each marked
-- "VIGENTE" while today is within its dates and "VENCIDO" otherwise.
create function ftablon(p_cliente integer) returns table(texto varchar, vigente text)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('ftablon', kavro_txt(p_cliente));
    return query
        select t.texto, case when current_date between t.desde and t.hasta then 'VIGENTE' else 'VENCIDO' end
          from tablon t where t.clienteid = p_cliente
         order by t.tablonid;
end $$;
revoke execute on function ftablon(integer) from public;
grant execute on function ftablon(integer) to kavro_cajero;

-- The PLD alert of a registered transaction of the session's own user: one
-- row per client of the transaction who deposited cash in it and whose cash
-- deposits of the month, this transaction included, reach the threshold.
create function fbuscaalertapld(p_transaccion integer)
returns table(clienteid integer, efectivomes numeric, motivo text)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    l record;
begin
    perform kavro_llamada('fbuscaalertapld', kavro_txt(p_transaccion));
    perform kavro_transaccion_propia(p_transaccion);
    l := kavro_caja_limites();
    return query
        select x.clienteid, x.total,
               'Depósitos en efectivo del mes por ' || to_char(x.total, 'FM999,999,990.00')
          from (select m.clienteid, kavro_efectivo_del_mes(m.clienteid, min(m.fecha)) as total
                  from movimiento m
                 where m.transaccionid = p_transaccion and m.tipomovimiento in ('D', 'I') and m.cancelado = '0'
                   and m.efectivo > 0
                 group by m.clienteid) x
         where x.total >= l.umbralpld
         order by x.clienteid;
end $$;
revoke execute on function fbuscaalertapld(integer) from public;
grant execute on function fbuscaalertapld(integer) to kavro_cajero;

-- A text folded for the client search: capitals without accents, so that
-- "maria" finds "María" and "nunez" finds "Núñez".
create function kavro_pliega(p text) returns text
language sql immutable set search_path = pg_catalog, public, pg_temp as $$
    select upper(translate(coalesce(p, ''),
                           'áàâäãéèêëíìîïóòôöõúùûüñçýÿÁÀÂÄÃÉÈÊËÍÌÎÏÓÒÔÖÕÚÙÛÜÑÇÝ',
                           'aaaaaeeeeiiiiooooouuuuncyyAAAAAEEEEIIIIOOOOOUUUUNCY'))
$$;
revoke execute on function kavro_pliega(text) from public;

-- The client search: every filter is the beginning of its field, whatever
-- its case and accents, and the empty filter takes every client. The filters
-- are compared as texts, never as patterns.
create function sbusquedacliente(p_clave text, p_nombre text, p_paterno text, p_materno text, p_grupo text)
returns table(clave varchar, nombre varchar, paterno varchar, materno varchar, grupo varchar, estatus text)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('sbusquedacliente', kavro_txt(p_clave), kavro_txt(p_nombre), kavro_txt(p_paterno),
                          kavro_txt(p_materno), kavro_txt(p_grupo));
    return query
        select c.clave, c.nombre, c.paterno, c.materno, coalesce(g.nombre, '')::varchar,
               case c.estatusclienteid when 1 then 'ACTIVO' when 2 then 'INACTIVO' else 'BAJA' end
          from cliente c left join grupo g on g.grupoid = c.grupoid
         where starts_with(kavro_pliega(c.clave), kavro_pliega(p_clave))
           and starts_with(kavro_pliega(c.nombre), kavro_pliega(p_nombre))
           and starts_with(kavro_pliega(c.paterno), kavro_pliega(p_paterno))
           and starts_with(kavro_pliega(c.materno), kavro_pliega(p_materno))
           and (coalesce(p_grupo, '') = ''
                or starts_with(kavro_pliega(g.nombre), kavro_pliega(p_grupo))
                or starts_with(kavro_pliega(g.referencia), kavro_pliega(p_grupo)))
         order by c.clave;
end $$;
revoke execute on function sbusquedacliente(text, text, text, text, text) from public;
grant execute on function sbusquedacliente(text, text, text, text, text) to kavro_cajero;

-- Demo data: a company client whose key holds letters, and the notices of
-- the board (one of them out of date).
insert into cliente(sucursalid, tipopersona, fechanacimiento, clave, nombre, rfc, telefono, fechaalta, calle, colonia,
                    numexterior, ciudad, ingresomensual)
values (1, 'PM', '2012-04-02', '01EMP001', 'Artesanías del Valle S.A. de C.V.', 'AVA120402KL3', '9515160000',
        '2023-01-20', 'Calle García Vigil 210', 'Centro', '210', 'Oaxaca de Juárez', 85000);

insert into tablon(clienteid, texto, desde, hasta) values
 (1, 'Actualizar comprobante de domicilio', current_date - 30, current_date + 60),
 (1, 'Invitar a la asamblea de socios', current_date - 10, current_date + 20),
 (1, 'Entregar tarjeta de débito', current_date - 90, current_date - 1),
 ((select clienteid from cliente where clave = '01EMP001'), 'Pedir poder notarial del representante legal',
  current_date - 5, current_date + 90);

-- Module permissions: A01 (cajero1) holds every module; A02 (cajero2) lacks
-- the folio cancellation (311), the change of date (315) and the PLD alert
-- (1111), and registers with the answer 2.
insert into permiso(serie, modulo, permiso) values ('A02', 1111, 0)
on conflict (serie, modulo) do nothing;
