-- Checks the writers share. Every function of the back end may call them;
-- no cashier may (they are granted to nobody), and they run with the rights
-- of the function that calls them. Each one raises a Spanish message when
-- the check fails:
--
--   kavro_usuario_sesion() -> (serie, sucursalid)
--       the series and branch of the session's own user, who must be an
--       active cashier: the one check of who is signed in, raising
--       "El usuario <login> no es un cajero activo" with SQLSTATE 42501, as
--       every refused right does.
--   kavro_serie_propia(p_serie text)
--       p_serie is the session's series.
--   kavro_sucursal_propia(p_sucursal integer)
--       p_sucursal is the session's branch.
--   kavro_transaccion_propia(p_transaccion integer) -> integer
--       the transaction was taken by the session's user; returns its branch.
--   kavro_falla_importe(p_importe numeric) -> text
--       what keeps an amount from being money, null when it is: not null, a
--       finite number (not NaN), at most two decimals and within the money
--       columns (below 10^12). Raises nothing.
--   kavro_revisa_importe(p_importe numeric, p_que text) -> numeric
--       the same, raising "El importe de <p_que> ..."; returns the amount.
--   kavro_revisa_dia(p_fecha date, p_que text) -> date
--       a date the program can give: a day from 1 January 1900 on, never
--       infinity, raising "La fecha de <p_que> ..."; returns the date.
--   kavro_corto(p text) -> text
--       a text as a message echoes it: its first 40 characters, "..." when
--       it was longer, '' for NULL.
--   kavro_renglones(p_texto text, p_ancho integer) -> setof text
--       a text broken into the lines of a receipt printer (raises nothing).
--
-- The session's user is session_user: inside a SECURITY DEFINER function
-- current_user is the owner, session_user stays the cashier who signed in.

create function kavro_corto(p text) returns text
language sql immutable set search_path = pg_catalog, public, pg_temp as $$
    select case when length(p) > 40 then left(p, 40) || '...' else coalesce(p, '') end
$$;

create function kavro_usuario_sesion(out serie varchar, out sucursalid integer)
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
begin
    select x.serie, x.sucursalid into serie, sucursalid
      from usuario x where x.usuario = session_user and x.activo = 1;
    if not found then
        raise exception 'El usuario % no es un cajero activo', session_user using errcode = '42501';
    end if;
end $$;

create function kavro_serie_propia(p_serie text) returns void
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
begin
    if p_serie is distinct from (kavro_usuario_sesion()).serie then
        raise exception 'La serie % no corresponde al usuario %', kavro_corto(p_serie), session_user;
    end if;
end $$;

create function kavro_sucursal_propia(p_sucursal integer) returns void
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
begin
    if p_sucursal is distinct from (kavro_usuario_sesion()).sucursalid then
        raise exception 'La sucursal % no corresponde al usuario %', coalesce(p_sucursal::text, ''), session_user;
    end if;
end $$;

create function kavro_transaccion_propia(p_transaccion integer) returns integer
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
declare
    v_usuario text;
    v_sucursal integer;
begin
    -- Its owner must still be an active cashier: a transaction taken before
    -- the cashier was deactivated takes nothing more.
    perform kavro_usuario_sesion();
    select t.usuario, t.sucursalid into v_usuario, v_sucursal from transaccion t where t.transaccionid = p_transaccion;
    if not found then
        raise exception 'La transacción % no existe', coalesce(p_transaccion::text, '');
    end if;
    if v_usuario <> session_user then
        raise exception 'La transacción % es de otro usuario', p_transaccion;
    end if;
    return v_sucursal;
end $$;

-- What keeps an amount from being money, in the words a message ends with
-- ("El importe de X tiene más de dos decimales"): 'falta' when there is no
-- amount, null when it is money. Folded into the expression that calls it
-- (no setting of its own, names qualified): every amount a writer is handed
-- goes through it.
create function kavro_falla_importe(p_importe numeric) returns text
language sql immutable as $$
    select case when p_importe is null then 'falta'
                when p_importe in ('NaN'::numeric, 'Infinity'::numeric, '-Infinity'::numeric)
                    then 'no es un número válido'
                when p_importe <> pg_catalog.round(p_importe, 2) then 'tiene más de dos decimales'
                when pg_catalog.abs(p_importe) >= 1000000000000 then 'pasa del máximo' end
$$;
revoke execute on function kavro_falla_importe(numeric) from public;

create function kavro_revisa_importe(p_importe numeric, p_que text) returns numeric
language plpgsql immutable set search_path = pg_catalog, public, pg_temp as $$
declare
    falla constant text := kavro_falla_importe(p_importe);
begin
    if falla = 'falta' then
        raise exception 'Falta el importe de %', p_que;
    elsif falla is not null then
        raise exception 'El importe de % %', p_que, falla;
    end if;
    return p_importe;
end $$;

-- The lines of a text for a receipt printer: at most p_ancho characters
-- each, broken at the blanks (any run of spaces, tabs or line ends counts as
-- one); a word longer than a line is cut into pieces of p_ancho. No line is
-- empty or has a blank at either end; an empty or blank text gives none.
create function kavro_renglones(p_texto text, p_ancho integer) returns setof text
language plpgsql immutable set search_path = pg_catalog, public, pg_temp as $$
declare
    palabra text;
    renglon text := '';
begin
    foreach palabra in array regexp_split_to_array(coalesce(p_texto, ''), '\s+') loop
        continue when palabra = '';
        while length(palabra) > p_ancho loop
            if renglon <> '' then
                return next renglon;
                renglon := '';
            end if;
            return next left(palabra, p_ancho);
            palabra := substr(palabra, p_ancho + 1);
        end loop;
        if renglon = '' then
            renglon := palabra;
        elsif length(renglon) + 1 + length(palabra) <= p_ancho then
            renglon := renglon || ' ' || palabra;
        else
            return next renglon;
            renglon := palabra;
        end if;
    end loop;
    if renglon <> '' then
        return next renglon;
    end if;
end $$;

-- Money as the receipts, reports and messages show it: thousands separated
-- by commas, two decimals (1234.5 -> "1,234.50"); no amount reads as 0.00.
-- Written so that the planner folds it into the query that calls it (no
-- setting of its own, names qualified, stable like to_char): a report calls
-- it for every amount of every row. Most of them are zeros, which need no
-- to_char.
create function kavro_texto_moneda(p numeric) returns text
language sql stable as $$
    select case when p is null or p = 0::pg_catalog.numeric then '0.00'
                else pg_catalog.to_char(p, 'FM999,999,999,990.00') end
$$;
revoke execute on function kavro_texto_moneda(numeric) from public;

-- A folio or contract number as the receipts, reports and messages show it:
-- six digits at least, with leading zeros (39 -> "000039"); a longer number
-- is shown whole, never cut to six. Folded into the calling query like the
-- money text above.
create function kavro_texto_numero(p bigint) returns text
language sql immutable as $$
    select case when p is null then ''
                when pg_catalog.length(p::pg_catalog.text) >= 6 then p::pg_catalog.text
                else pg_catalog.lpad(p::pg_catalog.text, 6, '0') end
$$;
revoke execute on function kavro_texto_numero(bigint) from public;

-- A date handed in by a caller: the date pickers of the program start at
-- 1 January 1900 and give no infinity, which no count of days can hold.
create function kavro_revisa_dia(p_fecha date, p_que text) returns date
language plpgsql immutable set search_path = pg_catalog, public, pg_temp as $$
begin
    if p_fecha is null then
        raise exception 'Falta la fecha de %', p_que;
    elsif not isfinite(p_fecha) or p_fecha < date '1900-01-01' then
        raise exception 'La fecha de % no es válida (%): debe ser un día desde el 01/01/1900', p_que,
            kavro_corto(p_fecha::text);
    end if;
    return p_fecha;
end $$;
