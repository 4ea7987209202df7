-- Receipts of a folio: the kind of a folio, the movements it covers with the
-- receipt each one goes on, and the text of every receipt, laid out for a
-- 40-column receipt printer or as the FDF text that fills the receipt form
-- "recibo.pdf". Everything is composed from the registered movements.
--
-- A folio's receipts: one per client of the folio (the receipt key is the
-- client's id), listing that client's movements in the order they were
-- registered, with their total and the amount in words.

-- A folio of the session's branch, by its number and series; refuses a folio
-- of another series or another branch.
create function kavro_folio_de_sucursal(p_folio integer, p_serie text) returns folio
language plpgsql set search_path = pg_catalog, public, pg_temp as $$
declare
    s integer := (kavro_usuario_sesion()).sucursalid;
    f folio;
begin
    select * into f from folio x where x.folio = p_folio;
    if not found or f.serie is distinct from p_serie then
        raise exception 'El folio % de la serie % no existe', coalesce(p_folio, 0), kavro_corto(p_serie);
    end if;
    if not exists (select 1 from transaccion t where t.transaccionid = f.referenciaid and t.sucursalid = s) then
        raise exception 'El folio % no es de esta sucursal', p_folio;
    end if;
    return f;
end $$;
revoke execute on function kavro_folio_de_sucursal(integer, text) from public;

-- The kind of a folio (1 loan disbursement, 2 ordinary receipt, 3 group loan
-- payment) and the reference its movements and receipts are asked for by,
-- which is the folio itself. No row when no folio of that series has that
-- number and date.
create function ftipodefolio(p_folio integer, p_serie text, p_fecha date)
returns table(tipo integer, referencia integer)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    s integer;
begin
    perform kavro_llamada('ftipodefolio', kavro_txt(p_folio), kavro_txt(p_serie), kavro_txt(p_fecha));
    perform kavro_revisa_dia(p_fecha, 'el folio');
    s := (kavro_usuario_sesion()).sucursalid;
    return query
        select f.tipo, f.folio
          from folio f join transaccion t on t.transaccionid = f.referenciaid
         where f.folio = p_folio and f.serie = p_serie and f.fecha = p_fecha and t.sucursalid = s;
end $$;
revoke execute on function ftipodefolio(integer, text, date) from public;
grant execute on function ftipodefolio(integer, text, date) to kavro_cajero;

-- Kinds of movement as the receipts name them.
create function kavro_nombre_movimiento(p_tipo text) returns text
language sql immutable set search_path = pg_catalog, public, pg_temp as $$
    select case p_tipo
        when 'D' then 'Depósito'
        when 'I' then 'Inversión'
        when 'R' then 'Retiro'
        when 'M' then 'Dispersión de crédito'
        when 'A' then 'Abono a préstamo'
        when 'G' then 'Pago de crédito grupal'
        else p_tipo end
$$;
revoke execute on function kavro_nombre_movimiento(text) from public;

-- Every movement of a folio, one receipt key after another: the keys in the
-- order of the members (their number in the group, then the first
-- registration of each), and each key's movements in the order they were
-- registered, so that each receipt comes once: contract movements and loan
-- payments (tipo 'A' individual, 'G' of a group member).
-- importe is signed as the money goes: withdrawals and disbursements, which
-- the client takes away, are negative. recibo is the receipt key. contrato
-- names what the movement went to: a description (producto) and the number
-- or reference that identifies it (numero).
create function kavro_movimientos_folio(p_folio integer)
returns table(movimientoid integer, tipomovimiento text, clienteid integer, importe numeric, recibo integer,
              contrato text, registrado timestamptz, capital numeric, interes numeric, moratorio numeric,
              iva numeric, producto text, numero text)
language sql stable set search_path = pg_catalog, public, pg_temp as $$
    select x.movimientoid, x.tipomovimiento, x.clienteid, x.importe, x.recibo, x.producto || ' ' || x.numero,
           x.registrado, x.capital, x.interes, x.moratorio, x.iva, x.producto, x.numero
      from (select m.movimientoid, m.tipomovimiento::text as tipomovimiento, m.clienteid,
                   case m.tipomovimiento when 'R' then -m.importe when 'M' then -m.monto else m.importe end as importe,
                   m.clienteid as recibo,
                   case when m.tipomovimiento = 'M' then 'Préstamo'
                        else coalesce(pp.nombre, c.productopid) end::text as producto,
                   case when m.tipomovimiento = 'M' then p.referencia::text
                        else kavro_texto_numero(c.numero) end as numero,
                   m.registrado, null::numeric as capital, null::numeric as interes, null::numeric as moratorio,
                   null::numeric as iva, 1 as tabla, m.numero as integrante
              from movimiento m
              join contrato c on c.contratoid = m.contratoid
              left join productop pp on pp.productopid = c.productopid
              left join prestamo p on p.prestamoid = m.prestamoid
             where m.folio = p_folio
            union all
            select a.abonoid, case when a.numero > 0 then 'G' else 'A' end, a.clienteid, a.total, a.clienteid,
                   'Préstamo', p.referencia::text, a.registrado, a.capital, a.interes, a.moratorio, a.iva, 2,
                   a.numero
              from abono a join prestamo p on p.prestamoid = a.prestamoid
             where a.folio = p_folio) x
     order by min(x.integrante) over (partition by x.recibo), min(x.registrado) over (partition by x.recibo), x.recibo,
              x.registrado, x.tabla, x.movimientoid
$$;
revoke execute on function kavro_movimientos_folio(integer) from public;

-- The movements of a folio with their receipt keys (column 4), in the order
-- they were registered.
create function smovimiento(p_referencia integer, p_serie text)
returns table(movimientoid integer, tipomovimiento text, clienteid integer, importe numeric, recibo integer,
              contrato text, concepto text)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    f folio;
begin
    perform kavro_llamada('smovimiento', kavro_txt(p_referencia), kavro_txt(p_serie));
    f := kavro_folio_de_sucursal(p_referencia, p_serie);
    return query
        select m.movimientoid, m.tipomovimiento, m.clienteid, m.importe, m.recibo, m.contrato,
               kavro_nombre_movimiento(m.tipomovimiento)
          from kavro_movimientos_folio(f.folio) m;
end $$;
revoke execute on function smovimiento(integer, text) from public;
grant execute on function smovimiento(integer, text) to kavro_cajero;

-- An amount of 1 to 999 in Spanish words, in the form that goes before a noun
-- ("VEINTIÚN", "CIENTO UN").
create function kavro_letras_centenas(n integer) returns text
language plpgsql immutable set search_path = pg_catalog, public, pg_temp as $$
declare
    unidades text[] := array['UN', 'DOS', 'TRES', 'CUATRO', 'CINCO', 'SEIS', 'SIETE', 'OCHO', 'NUEVE', 'DIEZ',
                             'ONCE', 'DOCE', 'TRECE', 'CATORCE', 'QUINCE', 'DIECISÉIS', 'DIECISIETE', 'DIECIOCHO',
                             'DIECINUEVE', 'VEINTE', 'VEINTIÚN', 'VEINTIDÓS', 'VEINTITRÉS', 'VEINTICUATRO',
                             'VEINTICINCO', 'VEINTISÉIS', 'VEINTISIETE', 'VEINTIOCHO', 'VEINTINUEVE'];
    decenas text[] := array['', '', 'TREINTA', 'CUARENTA', 'CINCUENTA', 'SESENTA', 'SETENTA', 'OCHENTA', 'NOVENTA'];
    centenas text[] := array['CIENTO', 'DOSCIENTOS', 'TRESCIENTOS', 'CUATROCIENTOS', 'QUINIENTOS', 'SEISCIENTOS',
                             'SETECIENTOS', 'OCHOCIENTOS', 'NOVECIENTOS'];
    c integer := n / 100;
    r integer := n % 100;
    partes text[] := '{}';
begin
    if n = 100 then
        return 'CIEN';
    end if;
    if c > 0 then
        partes := partes || centenas[c];
    end if;
    if r between 1 and 29 then
        partes := partes || unidades[r];
    elsif r >= 30 then
        partes := partes || (decenas[r / 10] || case when r % 10 > 0 then ' Y ' || unidades[r % 10] else '' end);
    end if;
    return array_to_string(partes, ' ');
end $$;
revoke execute on function kavro_letras_centenas(integer) from public;

-- A whole number in Spanish words, in the form that goes before a noun:
-- 21000 -> "VEINTIÚN MIL", 2000000 -> "DOS MILLONES", 0 -> "CERO".
create function kavro_letras_entero(n bigint) returns text
language plpgsql immutable set search_path = pg_catalog, public, pg_temp as $$
declare
    millones bigint := n / 1000000;
    miles integer := (n / 1000 % 1000)::integer;
    resto integer := (n % 1000)::integer;
    partes text[] := '{}';
begin
    if n = 0 then
        return 'CERO';
    end if;
    if millones > 0 then
        partes := partes || case when millones = 1 then 'UN MILLÓN' else kavro_letras_entero(millones) || ' MILLONES' end;
    end if;
    if miles > 0 then
        partes := partes || case when miles = 1 then 'MIL' else kavro_letras_centenas(miles) || ' MIL' end;
    end if;
    if resto > 0 then
        partes := partes || kavro_letras_centenas(resto);
    end if;
    return array_to_string(partes, ' ');
end $$;
revoke execute on function kavro_letras_entero(bigint) from public;

-- An amount in words as a Mexican receipt writes it:
-- 1250.5 -> "MIL DOSCIENTOS CINCUENTA PESOS 50/100 M.N.". The sign is left out.
create function kavro_importe_letra(p_importe numeric) returns text
language sql immutable set search_path = pg_catalog, public, pg_temp as $$
    with x as (select round(abs(coalesce(p_importe, 0)), 2) as v),
         y as (select trunc(v)::bigint as entero, ((v - trunc(v)) * 100)::integer as centavos from x)
    select kavro_letras_entero(entero) || ' ' ||
           case when entero = 1 then 'PESO'
                when entero >= 1000000 and entero % 1000000 = 0 then 'DE PESOS'
                else 'PESOS' end ||
           ' ' || lpad(centavos::text, 2, '0') || '/100 M.N.'
      from y
$$;
revoke execute on function kavro_importe_letra(numeric) from public;

-- What every form of a receipt shows, for one receipt key of a folio of the
-- given kind: nothing when the folio is of another kind or the key names no
-- client of the folio.
create function kavro_datos_recibo(p_folio integer, p_serie text, p_recibo integer, p_tipo integer)
returns table(institucion text, sucursal text, domicilio text, rfc text, titulo text, folio text, fecha text,
              clave text, nombre text, cajero text, total numeric, cancelado boolean)
language plpgsql set search_path = pg_catalog, public, pg_temp as $$
declare
    f folio;
    s sucursal;
    cl cliente;
    primero timestamptz;
    suma numeric;
begin
    f := kavro_folio_de_sucursal(p_folio, p_serie);
    if f.tipo <> p_tipo then
        raise exception 'El folio % no es %', p_folio,
            case p_tipo when 1 then 'de dispersión de crédito' when 2 then 'un recibo ordinario'
                        else 'de pago de crédito grupal' end;
    end if;
    select min(m.registrado), sum(m.importe) into primero, suma
      from kavro_movimientos_folio(f.folio) m where m.recibo = p_recibo;
    if primero is null then
        return;
    end if;
    select * into cl from cliente c where c.clienteid = p_recibo;
    select x.* into s from sucursal x join transaccion t on t.sucursalid = x.sucursalid
     where t.transaccionid = f.referenciaid;
    return query select
        split_part(s.encabezado, ' - ', 1)::text,
        s.nombre::text,
        (s.calle || ', ' || s.ciudad)::text,
        s.rfc::text,
        case f.tipo when 1 then 'FICHA DE DISPERSIÓN DE CRÉDITO' when 2 then 'RECIBO DE CAJA'
                    else 'FICHA DE PAGO DE CRÉDITO GRUPAL' end,
        (f.serie || '-' || kavro_texto_numero(f.folio))::text,
        (to_char(f.fecha, 'DD/MM/YYYY') || ' ' || to_char(primero, 'HH24:MI'))::text,
        cl.clave::text,
        btrim(cl.nombre || ' ' || cl.paterno || ' ' || cl.materno)::text,
        (f.serie || ' ' || coalesce((select u.nombre from usuario u where u.serie = f.serie), ''))::text,
        suma,
        f.cancelado = '1';
end $$;
revoke execute on function kavro_datos_recibo(integer, text, integer, integer) from public;

-- A printed line with a text on the left and another right-aligned, at
-- least one blank between them. Neither is ever cut: when both do not fit
-- in ancho columns, the right one goes right-aligned on a line of its own.
create function kavro_a_los_lados(p_izquierda text, p_derecha text, p_ancho integer) returns text
language sql immutable set search_path = pg_catalog, public, pg_temp as $$
    select case when length(p_izquierda) + 1 + length(p_derecha) <= p_ancho
                then p_izquierda || repeat(' ', p_ancho - length(p_izquierda) - length(p_derecha)) || p_derecha
                else p_izquierda || E'\r\n' || repeat(' ', greatest(0, p_ancho - length(p_derecha))) || p_derecha end
$$;
revoke execute on function kavro_a_los_lados(text, text, integer) from public;

-- The line of one movement on the printed receipt: "  <description>
-- <number>", then its amount at the right margin. When the line is too long
-- the description gives way, shortened or left out: the number or reference
-- and the amount are printed whole.
create function kavro_linea_movimiento(p_descripcion text, p_numero text, p_importe text, p_ancho integer)
returns text
language plpgsql immutable set search_path = pg_catalog, public, pg_temp as $$
declare
    sangria constant text := '  ';
    -- Room for the description: the line less the indent, the number, the
    -- amount and a blank after the description and before the amount.
    espacio integer := p_ancho - length(sangria) - length(p_numero) - length(p_importe) - 2;
    descripcion text := coalesce(p_descripcion, '');
begin
    if length(descripcion) > espacio then
        -- Whole words where they fit, else as much of the first as fits.
        if position(' ' in left(descripcion, greatest(espacio, 0) + 1)) > 0 then
            descripcion := rtrim(regexp_replace(left(descripcion, espacio + 1), '\s+\S*$', ''));
        else
            descripcion := left(descripcion, greatest(espacio, 0));
        end if;
    end if;
    return kavro_a_los_lados(sangria || case when descripcion = '' then '' else descripcion || ' ' end || p_numero,
                             p_importe, p_ancho);
end $$;
revoke execute on function kavro_linea_movimiento(text, text, text, integer) from public;

-- The plain-text receipt: 40 columns, CR LF line ends, the printer reset at
-- the start and a feed and partial cut at the end.
create function kavro_recibo_texto(p_folio integer, p_serie text, p_recibo integer, p_tipo integer)
returns table(texto text)
language plpgsql set search_path = pg_catalog, public, pg_temp as $$
declare
    ancho constant integer := 40;
    fin constant text := E'\r\n';
    raya constant text := repeat('-', 40);
    d record;
    m record;
    t text;
    l text;
    izquierda text;
    derecha text;
begin
    select * into d from kavro_datos_recibo(p_folio, p_serie, p_recibo, p_tipo);
    if not found then
        return;
    end if;
    t := chr(27) || '@';
    for l in select * from kavro_renglones(d.institucion, ancho)
             union all select * from kavro_renglones(d.sucursal, ancho)
             union all select * from kavro_renglones(d.domicilio, ancho)
             union all select 'RFC ' || d.rfc loop
        t := t || repeat(' ', (ancho - length(l)) / 2) || l || fin;
    end loop;
    t := t || raya || fin;
    for l in select * from kavro_renglones(d.titulo, ancho) loop
        t := t || repeat(' ', (ancho - length(l)) / 2) || l || fin;
    end loop;
    if d.cancelado then
        t := t || repeat(' ', 11) || '*** CANCELADO ***' || fin;
    end if;
    t := t || kavro_a_los_lados('Folio: ' || d.folio, d.fecha, ancho) || fin;
    t := t || 'Cliente: ' || d.clave || fin;
    for l in select * from kavro_renglones(d.nombre, ancho) loop
        t := t || l || fin;
    end loop;
    t := t || raya || fin;
    for m in select * from kavro_movimientos_folio(p_folio) x where x.recibo = p_recibo loop
        t := t || left(kavro_nombre_movimiento(m.tipomovimiento), ancho) || fin;
        t := t || kavro_linea_movimiento(m.producto, m.numero, kavro_texto_moneda(m.importe), ancho) || fin;
        if m.capital is not null then
            -- Two parts of the payment a line, or one when two do not fit.
            for izquierda, derecha in
                select '  Capital ' || kavro_texto_moneda(m.capital), '  Interés ' || kavro_texto_moneda(m.interes)
                union all
                select '  Moratorio ' || kavro_texto_moneda(m.moratorio), '  IVA ' || kavro_texto_moneda(m.iva) loop
                t := t || izquierda || case when length(izquierda || derecha) <= ancho then '' else fin end
                       || derecha || fin;
            end loop;
        end if;
    end loop;
    t := t || raya || fin;
    derecha := kavro_texto_moneda(d.total);
    t := t || lpad('TOTAL: ', ancho - greatest(14, length(derecha))) || lpad(derecha, greatest(14, length(derecha)))
           || fin;
    for l in select * from kavro_renglones('(' || kavro_importe_letra(d.total) || ')', ancho) loop
        t := t || l || fin;
    end loop;
    t := t || fin || 'Cajero: ' || left(d.cajero, ancho - 8) || fin;
    t := t || fin || fin || repeat(' ', 5) || repeat('_', 30) || fin;
    t := t || repeat(' ', 14) || 'Firma del cliente' || fin;
    t := t || fin || fin || fin || fin || chr(29) || 'V' || chr(1);
    return query select t;
end $$;
revoke execute on function kavro_recibo_texto(integer, text, integer, integer) from public;

-- A field value of an FDF file: UTF-16 hexadecimal with its byte-order mark,
-- so the file stays ASCII and every accent reaches the form.
create function kavro_fdf_valor(p_texto text) returns text
language sql immutable set search_path = pg_catalog, public, pg_temp as $$
    select '<FEFF' || coalesce(string_agg(lpad(upper(to_hex(ascii(c))), 4, '0'), '' order by n), '') || '>'
      from regexp_split_to_table(coalesce(p_texto, ''), '') with ordinality as x(c, n)
$$;
revoke execute on function kavro_fdf_valor(text) from public;

-- The FDF text that fills the receipt form. The form has ten movement lines;
-- when a receipt has more, the tenth line gathers the rest with their sum.
create function kavro_recibo_fdf(p_folio integer, p_serie text, p_recibo integer, p_tipo integer)
returns table(texto text)
language plpgsql set search_path = pg_catalog, public, pg_temp as $$
declare
    lineas constant integer := 10;
    d record;
    m record;
    n integer := 0;
    cuantos integer;
    resto numeric := 0;
    campos text := '';
begin
    select * into d from kavro_datos_recibo(p_folio, p_serie, p_recibo, p_tipo);
    if not found then
        return;
    end if;
    campos := '<</T(institucion)/V' || kavro_fdf_valor(d.institucion) || '>>' ||
              '<</T(sucursal)/V' || kavro_fdf_valor(d.sucursal || ' · ' || d.domicilio || ' · RFC ' || d.rfc) || '>>' ||
              '<</T(titulo)/V' || kavro_fdf_valor(d.titulo || case when d.cancelado then ' · CANCELADO' else '' end) || '>>' ||
              '<</T(folio)/V' || kavro_fdf_valor(d.folio) || '>>' ||
              '<</T(fecha)/V' || kavro_fdf_valor(d.fecha) || '>>' ||
              '<</T(clave)/V' || kavro_fdf_valor(d.clave) || '>>' ||
              '<</T(nombre)/V' || kavro_fdf_valor(d.nombre) || '>>';
    select count(*) into cuantos from kavro_movimientos_folio(p_folio) x where x.recibo = p_recibo;
    for m in select * from kavro_movimientos_folio(p_folio) x where x.recibo = p_recibo loop
        n := n + 1;
        if n < lineas or cuantos = lineas then
            campos := campos || '<</T(tipo' || n || ')/V' || kavro_fdf_valor(kavro_nombre_movimiento(m.tipomovimiento)) || '>>' ||
                      '<</T(contrato' || n || ')/V' || kavro_fdf_valor(m.contrato) || '>>' ||
                      '<</T(importe' || n || ')/V' || kavro_fdf_valor(kavro_texto_moneda(m.importe)) || '>>';
        else
            resto := resto + m.importe;
        end if;
    end loop;
    if cuantos > lineas then
        campos := campos || '<</T(tipo' || lineas || ')/V' ||
                  kavro_fdf_valor('Otros ' || (cuantos - lineas + 1) || ' movimientos') || '>>' ||
                  '<</T(importe' || lineas || ')/V' || kavro_fdf_valor(kavro_texto_moneda(resto)) || '>>';
    end if;
    campos := campos || '<</T(total)/V' || kavro_fdf_valor(kavro_texto_moneda(d.total)) || '>>' ||
              '<</T(letra)/V' || kavro_fdf_valor('(' || kavro_importe_letra(d.total) || ')') || '>>' ||
              '<</T(cajero)/V' || kavro_fdf_valor(d.cajero) || '>>';
    return query select '%FDF-1.2' || E'\n' || '1 0 obj<</FDF<</Fields[' || campos || ']>>>>' || E'\n' ||
                        'endobj' || E'\n' || 'trailer<</Root 1 0 R>>' || E'\n' || '%%EOF';
end $$;
revoke execute on function kavro_recibo_fdf(integer, text, integer, integer) from public;

-- The six receipt functions the program calls: (folio reference, series,
-- receipt key). Each serves the folios of its own kind only.
create function rfichadisperciont(p_referencia integer, p_serie text, p_recibo integer) returns table(texto text)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('rfichadisperciont', kavro_txt(p_referencia), kavro_txt(p_serie), kavro_txt(p_recibo));
    return query select * from kavro_recibo_texto(p_referencia, p_serie, p_recibo, 1);
end $$;
revoke execute on function rfichadisperciont(integer, text, integer) from public;
grant execute on function rfichadisperciont(integer, text, integer) to kavro_cajero;

create function rfoliot(p_referencia integer, p_serie text, p_recibo integer) returns table(texto text)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('rfoliot', kavro_txt(p_referencia), kavro_txt(p_serie), kavro_txt(p_recibo));
    return query select * from kavro_recibo_texto(p_referencia, p_serie, p_recibo, 2);
end $$;
revoke execute on function rfoliot(integer, text, integer) from public;
grant execute on function rfoliot(integer, text, integer) to kavro_cajero;

create function rfichaprestamot(p_referencia integer, p_serie text, p_recibo integer) returns table(texto text)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('rfichaprestamot', kavro_txt(p_referencia), kavro_txt(p_serie), kavro_txt(p_recibo));
    return query select * from kavro_recibo_texto(p_referencia, p_serie, p_recibo, 3);
end $$;
revoke execute on function rfichaprestamot(integer, text, integer) from public;
grant execute on function rfichaprestamot(integer, text, integer) to kavro_cajero;

create function rfichadispercion(p_referencia integer, p_serie text, p_recibo integer) returns table(texto text)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('rfichadispercion', kavro_txt(p_referencia), kavro_txt(p_serie), kavro_txt(p_recibo));
    return query select * from kavro_recibo_fdf(p_referencia, p_serie, p_recibo, 1);
end $$;
revoke execute on function rfichadispercion(integer, text, integer) from public;
grant execute on function rfichadispercion(integer, text, integer) to kavro_cajero;

create function rfolio(p_referencia integer, p_serie text, p_recibo integer) returns table(texto text)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('rfolio', kavro_txt(p_referencia), kavro_txt(p_serie), kavro_txt(p_recibo));
    return query select * from kavro_recibo_fdf(p_referencia, p_serie, p_recibo, 2);
end $$;
revoke execute on function rfolio(integer, text, integer) from public;
grant execute on function rfolio(integer, text, integer) to kavro_cajero;

create function rfichaprestamo(p_referencia integer, p_serie text, p_recibo integer) returns table(texto text)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('rfichaprestamo', kavro_txt(p_referencia), kavro_txt(p_serie), kavro_txt(p_recibo));
    return query select * from kavro_recibo_fdf(p_referencia, p_serie, p_recibo, 3);
end $$;
revoke execute on function rfichaprestamo(integer, text, integer) from public;
grant execute on function rfichaprestamo(integer, text, integer) to kavro_cajero;
