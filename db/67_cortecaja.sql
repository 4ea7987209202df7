-- The cash cut of one day: what the cashiers of a branch (0: every branch)
-- registered on a date under a series ('': every series), computed from the
-- movements, loan payments and cash counts of that day. Cancelled movements,
-- payments and folios are left out.

-- Checks the filters of a cut and returns its date.
create function kavro_corte_filtro(p_sucursal integer, p_fecha text, p_serie text) returns date
language plpgsql set search_path = pg_catalog, public, pg_temp as $$
declare
    f date;
begin
    if p_sucursal is null or (p_sucursal <> 0 and not exists (select 1 from sucursal where sucursalid = p_sucursal)) then
        raise exception 'La sucursal % no existe', coalesce(p_sucursal::text, '');
    end if;
    if p_fecha is null or p_fecha !~ '^\d{4}-\d{2}-\d{2}$' then
        raise exception 'La fecha % no es válida (año-mes-día)', kavro_corto(p_fecha);
    end if;
    begin
        f := to_date(p_fecha, 'YYYY-MM-DD');
        if to_char(f, 'YYYY-MM-DD') <> p_fecha then
            raise exception 'fecha';
        end if;
    exception when others then
        raise exception 'La fecha % no es válida (año-mes-día)', p_fecha;
    end;
    if p_serie is null or (p_serie <> '' and not exists (select 1 from usuario u where u.serie = p_serie)) then
        raise exception 'La serie % no existe', kavro_corto(p_serie);
    end if;
    return kavro_revisa_dia(f, 'el corte');
end $$;
revoke execute on function kavro_corte_filtro(integer, text, text) from public;

-- Text from the data, safe inside the layout markup. Folded by the planner
-- into the query that calls it (no setting of its own, names qualified).
create function kavro_xml(p text) returns text
language sql immutable as $$
    select pg_catalog.replace(pg_catalog.replace(pg_catalog.replace(pg_catalog.replace(pg_catalog.replace(
               coalesce(p, ''), '&', '&amp;'), '<', '&lt;'), '>', '&gt;'), '"', '&quot;'), '''', '&apos;')
$$;
revoke execute on function kavro_xml(text) from public;

-- The movement types of the cut, in the order the summary lists them.
create function kavro_corte_tipo(p_tp text, out orden integer, out descripcion text)
language plpgsql immutable set search_path = pg_catalog, public, pg_temp as $$
begin
    orden := case p_tp when 'D' then 1 when 'I' then 2 when 'A' then 3 when 'R' then 4 when 'M' then 5 else 9 end;
    descripcion := case p_tp when 'D' then 'DEPÓSITOS DE AHORRO'
                             when 'I' then 'INVERSIONES'
                             when 'A' then 'ABONOS A PRÉSTAMOS'
                             when 'R' then 'RETIROS DE AHORRO'
                             when 'M' then 'DISPERSIONES DE CRÉDITO'
                             else 'OTROS' end;
end $$;
revoke execute on function kavro_corte_tipo(text) from public;

-- Every movement and loan payment of the cut, one row each, in folio order.
-- tp: D deposit, I investment, R withdrawal, M loan disbursement, A loan
-- payment. A payment's deposit is its capital and its total what was paid.
-- A disbursement is drawn from the loan (withdrawal) and paid into the
-- client's account (deposit): it moves no cash. The total is what the row
-- brings into the cash box, so a withdrawal's is negative and the totals of
-- the rows add up to the cut's net.
create type kavro_corte_fila as (tp text, clave text, nombre text, serie text, folio text, factura text,
                                 poliza text, deposito numeric, retiro numeric, interes numeric, moratorio numeric,
                                 iva numeric, isr numeric, ide numeric, total numeric);

create function kavro_corte_movimientos(p_sucursal integer, p_fecha date, p_serie text)
returns setof kavro_corte_fila
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
begin
    return query
    select x.tp, x.clave, x.nombre, x.serie, x.folio, x.factura, x.poliza, x.deposito, x.retiro, x.interes,
           x.moratorio, x.iva, x.isr, x.ide, x.total
      from (select m.tipomovimiento::text as tp, c.clave::text as clave,
                   trim(c.nombre || ' ' || c.paterno || ' ' || c.materno) as nombre, m.serie::text as serie,
                   kavro_texto_numero(m.folio) as folio, ''::text as factura, ''::text as poliza,
                   case m.tipomovimiento when 'R' then 0 when 'M' then m.monto else m.importe end::numeric as deposito,
                   case m.tipomovimiento when 'R' then m.importe when 'M' then m.monto else 0 end::numeric as retiro,
                   0::numeric as interes, 0::numeric as moratorio, 0::numeric as iva, 0::numeric as isr,
                   0::numeric as ide,
                   case m.tipomovimiento when 'R' then -m.importe when 'M' then 0 else m.importe end::numeric as total,
                   m.folio as nfolio, 0 as clase, m.movimientoid as id
              from movimiento m
              join transaccion t on t.transaccionid = m.transaccionid
              join folio f on f.folio = m.folio
              join cliente c on c.clienteid = m.clienteid
             where m.fecha = p_fecha and m.cancelado = '0' and f.cancelado = '0'
               and (p_sucursal = 0 or t.sucursalid = p_sucursal)
               and (p_serie = '' or m.serie = p_serie)
            union all
            select 'A', c.clave::text, trim(c.nombre || ' ' || c.paterno || ' ' || c.materno), a.serie::text,
                   kavro_texto_numero(a.folio), a.factura::text, '',
                   a.capital, 0, a.interes, a.moratorio, a.iva, 0, 0, a.total,
                   a.folio, 1, a.abonoid
              from abono a
              join transaccion t on t.transaccionid = a.transaccionid
              join folio f on f.folio = a.folio
              join cliente c on c.clienteid = a.clienteid
             where a.fecha = p_fecha and a.cancelado = '0' and f.cancelado = '0'
               and (p_sucursal = 0 or t.sucursalid = p_sucursal)
               and (p_serie = '' or a.serie = p_serie)) x
     order by x.nfolio, x.clase, x.id;
end $$;
revoke execute on function kavro_corte_movimientos(integer, date, text) from public;

-- The summary by movement type, then a total row (none on a day without
-- movements), of the rows of a cut. A loan payment counts with all it paid;
-- the balance of a type is the sum of its rows' totals.
create function kavro_corte_resumen_de(p_filas kavro_corte_fila[])
returns table(tp text, descripcion text, deposito numeric, retiro numeric, saldo numeric)
language sql stable set search_path = pg_catalog, public, pg_temp as $$
    with tipos as (
        select m.tp, sum(case when m.tp = 'A' then m.total else m.deposito end) as dep, sum(m.retiro) as ret
          from unnest(p_filas) m
         group by m.tp)
    select x.tp, x.descripcion, x.dep, x.ret, x.dep - x.ret
      from (select t.tp, (kavro_corte_tipo(t.tp)).descripcion, t.dep, t.ret, (kavro_corte_tipo(t.tp)).orden
              from tipos t
            union all
            select '', 'TOTAL', sum(t.dep), sum(t.ret), 99
              from tipos t having count(*) > 0) x(tp, descripcion, dep, ret, orden)
     order by x.orden
$$;
revoke execute on function kavro_corte_resumen_de(kavro_corte_fila[]) from public;

-- The summary of the cut of a day.
create function kavro_corte_resumen(p_sucursal integer, p_fecha date, p_serie text)
returns table(tp text, descripcion text, deposito numeric, retiro numeric, saldo numeric)
language sql stable set search_path = pg_catalog, public, pg_temp as $$
    select * from kavro_corte_resumen_de(array(select kavro_corte_movimientos(p_sucursal, p_fecha, p_serie)))
$$;
revoke execute on function kavro_corte_resumen(integer, date, text) from public;

-- The cash counted by instrument: pieces received less pieces handed out,
-- and their value, then the total in the cash box. A count belongs to the
-- day, branch and series of its transaction. The cash of a cancelled folio
-- left the box with its movements: a transaction whose folios are all
-- cancelled counts no more, and when only some of them are, a line of the
-- cancelled folios takes away what their movements had brought in, so that
-- the total in the box stays the net of the movements of the cut.
-- Only a transaction with folios of both kinds can have such a line (a
-- movement's or payment's folio is always one of its own transaction's), so
-- only those are searched for the cancelled folios' movements.
-- A transaction's folios are read in one look-up for both flags, the day is
-- found through the transaction's date (or, while it has none, the time it
-- was taken, bounded a day either side so the index serves), and the pieces
-- are summed by instrument before the instrument's name is joined.
create function kavro_corte_tabulacion(p_sucursal integer, p_fecha date, p_serie text)
returns table(instrumento text, cantidad text, total numeric)
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
begin
    return query
    with transacciones as (
        select t.transaccionid, coalesce(e.cancelada, false) as cancelada, coalesce(e.vigente, false) as vigente
          from transaccion t
          left join usuario u on u.usuario = t.usuario
          cross join lateral (select bool_or(f.cancelado = '1') as cancelada, bool_or(f.cancelado = '0') as vigente
                                from folio f where f.referenciaid = t.transaccionid) e
         where (t.fecha = p_fecha
                or (t.fecha is null and t.tomada >= (p_fecha - 1)::timestamptz and t.tomada < (p_fecha + 2)::timestamptz
                    and t.tomada::date = p_fecha))
           and (p_sucursal = 0 or t.sucursalid = p_sucursal)
           and (p_serie = '' or coalesce(t.serie, u.serie) = p_serie)),
    contadas as (select x.transaccionid from transacciones x where not (x.cancelada and not x.vigente)),
    lineas as (
        select i.instrumentoid, i.nombre::text as nombre, s.piezas, s.importe
          from (select x.instrumentoid, sum(x.cantidad) as piezas, sum(x.importe) as importe
                  from tabulacion x
                  join contadas c on c.transaccionid = x.transaccionid
                 group by x.instrumentoid) s
          join instrumento i on i.instrumentoid = s.instrumentoid),
    cancelados as (
        select count(distinct y.folio) as folios, sum(y.importe) as importe
          from (select m.folio, case m.tipomovimiento when 'R' then -m.importe when 'M' then 0 else m.importe end as importe
                  from movimiento m
                  join folio f on f.folio = m.folio and f.cancelado = '1'
                  join transacciones x on x.transaccionid = m.transaccionid and x.cancelada and x.vigente
                union all
                select a.folio, a.total
                  from abono a
                  join folio f on f.folio = a.folio and f.cancelado = '1'
                  join transacciones x on x.transaccionid = a.transaccionid and x.cancelada and x.vigente) y
        having count(*) > 0 and sum(y.importe) <> 0),
    todas as (
        select l.nombre, case when l.piezas = trunc(l.piezas) then to_char(l.piezas, 'FM999,999,990')
                              else to_char(l.piezas, 'FM999,999,990.00') end as piezas,
               l.importe, l.instrumentoid as orden
          from lineas l
        union all
        select 'FOLIOS CANCELADOS', to_char(c.folios, 'FM999,999,990'), -c.importe, 2147483646 from cancelados c)
    select y.nombre, y.piezas, y.importe
      from (select * from todas
            union all
            select 'TOTAL EN CAJA', '', sum(t.importe), 2147483647 from todas t having count(*) > 0) y
     order by y.orden;
end $$;
revoke execute on function kavro_corte_tabulacion(integer, date, text) from public;

create function rcortecajaresumen(p_sucursal integer, p_fecha text, p_serie text)
returns table(tp text, descripcion text, deposito numeric, retiro numeric, saldo numeric)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    f date;
begin
    perform kavro_llamada('rcortecajaresumen', kavro_txt(p_sucursal), kavro_txt(p_fecha), kavro_txt(p_serie));
    f := kavro_corte_filtro(p_sucursal, p_fecha, p_serie);
    return query select * from kavro_corte_resumen(p_sucursal, f, p_serie);
end $$;
revoke execute on function rcortecajaresumen(integer, text, text) from public;
grant execute on function rcortecajaresumen(integer, text, text) to kavro_cajero;

create function rcortecajatabulacion(p_sucursal integer, p_fecha text, p_serie text)
returns table(instrumento text, cantidad text, total numeric)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    f date;
begin
    perform kavro_llamada('rcortecajatabulacion', kavro_txt(p_sucursal), kavro_txt(p_fecha), kavro_txt(p_serie));
    f := kavro_corte_filtro(p_sucursal, p_fecha, p_serie);
    return query select * from kavro_corte_tabulacion(p_sucursal, f, p_serie);
end $$;
revoke execute on function rcortecajatabulacion(integer, text, text) from public;
grant execute on function rcortecajatabulacion(integer, text, text) to kavro_cajero;

create function rcortecajadetalle(p_sucursal integer, p_fecha text, p_serie text)
returns table(tp text, clave text, serie text, folio text, factura text, poliza text,
              deposito numeric, retiro numeric, interes numeric, moratorio numeric, iva numeric, isr numeric,
              ide numeric, total numeric, nombre text)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    f date;
begin
    perform kavro_llamada('rcortecajadetalle', kavro_txt(p_sucursal), kavro_txt(p_fecha), kavro_txt(p_serie));
    f := kavro_corte_filtro(p_sucursal, p_fecha, p_serie);
    return query select m.tp, m.clave, m.serie, m.folio, m.factura, m.poliza, m.deposito, m.retiro, m.interes,
                        m.moratorio, m.iva, m.isr, m.ide, m.total, m.nombre
                   from kavro_corte_movimientos(p_sucursal, f, p_serie) m;
end $$;
revoke execute on function rcortecajadetalle(integer, text, text) from public;
grant execute on function rcortecajadetalle(integer, text, text) to kavro_cajero;

-- The cash cut as layout markup for the PDF report (column 3): a heading,
-- the summary, the cash count and the detail as tables with their totals,
-- and the signatures. Every text from the data is escaped, so no name or
-- key can change the markup.
-- A busy day's text is megabytes, and every copy of a value that size costs
-- more than the rows' formatting: so the movements are read once into the
-- query, no large value passes through a variable of the function, and one
-- aggregate writes the whole text, the parts in the order listed and the
-- detail's rows in the movements' order.
create function fcortecajaxml(p_sucursal integer, p_fecha text, p_serie text)
returns table(sucursalid integer, fecha date, serie text, xml text)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    f date;
    sucursal text;
    encabezado text;
    cajero text;
    cabeza text;
    columnas text[] := array['TP', 'CLAVE', 'NOMBRE', 'SERIE', 'FOLIO', 'FACTURA', 'PÓLIZA', 'DEPÓSITO', 'RETIRO',
                             'INTERÉS', 'MORATORIO', 'IVA', 'ISR', 'IDE', 'TOTAL'];
    anchos integer[] := array[8, 18, 60, 10, 14, 14, 12, 20, 20, 17, 17, 15, 14, 14, 24];
    i integer;
    linea text;
begin
    perform kavro_llamada('fcortecajaxml', kavro_txt(p_sucursal), kavro_txt(p_fecha), kavro_txt(p_serie));
    f := kavro_corte_filtro(p_sucursal, p_fecha, p_serie);
    if p_sucursal = 0 then
        sucursal := 'CONSOLIDADO (TODAS LAS SUCURSALES)';
        encabezado := '';
    else
        select s.nombre, s.encabezado into sucursal, encabezado from sucursal s where s.sucursalid = p_sucursal;
    end if;
    select u.nombre into cajero from usuario u where u.usuario = session_user;

    cabeza := '<table border="0" cellpadding="1"><colgroup><col width="277"/></colgroup><tbody>'
        || '<tr><td align="center"><font size="11"><b>CORTE DE CAJA</b></font></td></tr>'
        || case when encabezado <> '' then '<tr><td align="center"><b>' || kavro_xml(encabezado) || '</b></td></tr>' else '' end
        || '<tr><td align="center"><font size="8"><b>SUCURSAL: ' || kavro_xml(sucursal) || '</b></font></td></tr>'
        || '<tr><td align="center"><font size="8">FECHA: ' || to_char(f, 'DD/MM/YYYY') || '     SERIE: '
        || case when p_serie = '' then 'TODAS' else kavro_xml(p_serie) end || '</font></td></tr>'
        || '</tbody></table><br/>' || E'\n';

    -- The detail's head, with its column titles repeated on every page.
    linea := '<table border="1" cellpadding="0.5"><colgroup>';
    for i in 1 .. array_length(anchos, 1) loop
        linea := linea || '<col width="' || anchos[i] || '"/>';
    end loop;
    linea := linea || '</colgroup><thead><tr bgcolor="#bfbfbf"><td colspan="15" align="center"><b>DETALLE DE MOVIMIENTOS</b></td></tr>'
                   || '<tr bgcolor="#d9d9d9">';
    for i in 1 .. array_length(columnas, 1) loop
        linea := linea || '<td align="' || case when i >= 8 then 'right' else 'left' end || '"><b>' || columnas[i] || '</b></td>';
    end loop;
    linea := linea || '</tr></thead><tbody odd="#ffffff" even="#eef3fa">' || E'\n';

    return query
    with filas as materialized (select * from kavro_corte_movimientos(p_sucursal, f, p_serie)),
    resumen as (
        select string_agg(case when r.descripcion = 'TOTAL' and r.tp = ''
                           then '<tr bgcolor="#d9d9d9"><td colspan="2" align="right"><b>TOTAL</b></td><td align="right"><b>'
                                || kavro_texto_moneda(r.deposito) || '</b></td><td align="right"><b>'
                                || kavro_texto_moneda(r.retiro) || '</b></td><td align="right"><b>'
                                || kavro_texto_moneda(r.saldo) || '</b></td></tr>'
                           else '<tr><td align="center">' || kavro_xml(r.tp) || '</td><td>' || kavro_xml(r.descripcion)
                                || '</td><td align="right">' || kavro_texto_moneda(r.deposito)
                                || '</td><td align="right">' || kavro_texto_moneda(r.retiro)
                                || '</td><td align="right">' || kavro_texto_moneda(r.saldo) || '</td></tr>' end, '') as renglones
          from kavro_corte_resumen_de(array(select m::kavro_corte_fila from filas m)) r),
    efectivo as (
        select string_agg(case when t.instrumento = 'TOTAL EN CAJA' and t.cantidad = ''
                           then '<tr bgcolor="#d9d9d9"><td colspan="2" align="right"><b>TOTAL EN CAJA</b></td><td align="right"><b>'
                                || kavro_texto_moneda(t.total) || '</b></td></tr>'
                           else '<tr><td>' || kavro_xml(t.instrumento) || '</td><td align="center">' || kavro_xml(t.cantidad)
                                || '</td><td align="right">' || kavro_texto_moneda(t.total) || '</td></tr>' end, '') as renglones
          from kavro_corte_tabulacion(p_sucursal, f, p_serie) t)
    select p_sucursal, f, p_serie, string_agg(partes.texto, '')
      from (-- The heading, the summary, the cash count and the detail's head.
            select cabeza
                   || '<table border="1" cellpadding="0.8"><colgroup><col width="15"/><col width="80"/>'
                   || '<col width="30"/><col width="30"/><col width="30"/></colgroup>'
                   || '<thead><tr bgcolor="#d9d9d9"><td align="center"><b>TP</b></td><td><b>DESCRIPCIÓN</b></td>'
                   || '<td align="right"><b>DEPÓSITO</b></td><td align="right"><b>RETIRO</b></td><td align="right"><b>SALDO</b></td></tr></thead>'
                   || '<tbody>' || E'\n'
                   || coalesce(r.renglones, '<tr><td colspan="5" align="center">SIN MOVIMIENTOS</td></tr>')
                   || '</tbody></table><br/>' || E'\n'
                   || '<table border="1" cellpadding="0.8"><colgroup><col width="60"/><col width="25"/><col width="35"/></colgroup>'
                   || '<thead><tr bgcolor="#d9d9d9"><td><b>INSTRUMENTO</b></td><td align="center"><b>CANTIDAD</b></td>'
                   || '<td align="right"><b>TOTAL</b></td></tr></thead><tbody>' || E'\n'
                   || coalesce(e.renglones, '<tr><td colspan="3" align="center">SIN EFECTIVO CONTADO</td></tr>')
                   || '</tbody></table><br/>' || E'\n'
                   || linea
              from resumen r, efectivo e
            union all
            -- The detail's rows.
            select '<tr><td>' || kavro_xml(m.tp) || '</td><td>' || kavro_xml(m.clave) || '</td><td>'
                   || kavro_xml(m.nombre) || '</td><td>' || kavro_xml(m.serie) || '</td><td>' || kavro_xml(m.folio)
                   || '</td><td>' || kavro_xml(m.factura) || '</td><td>' || kavro_xml(m.poliza)
                   || '</td><td align="right">' || kavro_texto_moneda(m.deposito)
                   || '</td><td align="right">' || kavro_texto_moneda(m.retiro)
                   || '</td><td align="right">' || kavro_texto_moneda(m.interes)
                   || '</td><td align="right">' || kavro_texto_moneda(m.moratorio)
                   || '</td><td align="right">' || kavro_texto_moneda(m.iva)
                   || '</td><td align="right">' || kavro_texto_moneda(m.isr)
                   || '</td><td align="right">' || kavro_texto_moneda(m.ide)
                   || '</td><td align="right">' || kavro_texto_moneda(m.total) || '</td></tr>'
              from filas m
            union all
            -- The detail's totals and the signatures.
            select '<tr bgcolor="#d9d9d9"><td colspan="7" align="right"><b>TOTALES (' || count(*) || ' MOVIMIENTOS)</b></td>'
                   || '<td align="right"><b>' || kavro_texto_moneda(sum(m.deposito)) || '</b></td>'
                   || '<td align="right"><b>' || kavro_texto_moneda(sum(m.retiro)) || '</b></td>'
                   || '<td align="right"><b>' || kavro_texto_moneda(sum(m.interes)) || '</b></td>'
                   || '<td align="right"><b>' || kavro_texto_moneda(sum(m.moratorio)) || '</b></td>'
                   || '<td align="right"><b>' || kavro_texto_moneda(sum(m.iva)) || '</b></td>'
                   || '<td align="right"><b>' || kavro_texto_moneda(sum(m.isr)) || '</b></td>'
                   || '<td align="right"><b>' || kavro_texto_moneda(sum(m.ide)) || '</b></td>'
                   || '<td align="right"><b>' || kavro_texto_moneda(sum(m.total)) || '</b></td></tr>'
                   || '</tbody></table><br/>' || E'\n'
                   || '<p align="right"><i>Elaboró: ' || kavro_xml(coalesce(cajero, session_user::text))
                   || '          Revisó: ______________________________</i></p>'
              from filas m) partes(texto);
end $$;
revoke execute on function fcortecajaxml(integer, text, text) from public;
grant execute on function fcortecajaxml(integer, text, text) to kavro_cajero;
