-- Checks the writers share. Every function of the back end may call them;
-- no cashier may (they are granted to nobody), and they run with the rights
-- of the function that calls them. Each one raises a Spanish message when
-- the check fails:
--
--   kavro_serie_sesion() -> varchar
--       the series of the session's own, active user.
--   kavro_sucursal_sesion() -> integer
--       the branch of the session's own, active user.
--   kavro_serie_propia(p_serie text)
--       p_serie is the session's series.
--   kavro_sucursal_propia(p_sucursal integer)
--       p_sucursal is the session's branch.
--   kavro_transaccion_propia(p_transaccion integer) -> integer
--       the transaction was taken by the session's user; returns its branch.
--   kavro_importe_valido(p_importe numeric) -> boolean
--       a money amount: not null, a finite number (not NaN), at most two
--       decimals and within the money columns (below 10^12).
--   kavro_revisa_importe(p_importe numeric, p_que text) -> numeric
--       the same, raising "El importe de <p_que> ..."; returns the amount.
--   kavro_corto(p text) -> text
--       a text as a message echoes it: its first 40 characters, "..." when
--       it was longer, '' for NULL.
--
-- The session's user is session_user: inside a SECURITY DEFINER function
-- current_user is the owner, session_user stays the cashier who signed in.

create function kavro_corto(p text) returns text
language sql immutable set search_path = pg_catalog, public, pg_temp as $$
    select case when length(p) > 40 then left(p, 40) || '...' else coalesce(p, '') end
$$;

create function kavro_serie_sesion() returns varchar
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
declare
    v_serie varchar;
begin
    select u.serie into v_serie from usuario u where u.usuario = session_user and u.activo = 1;
    if v_serie is null then
        raise exception 'El usuario % no tiene una serie activa', session_user;
    end if;
    return v_serie;
end $$;

create function kavro_sucursal_sesion() returns integer
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
declare
    v_sucursal integer;
begin
    select u.sucursalid into v_sucursal from usuario u where u.usuario = session_user and u.activo = 1;
    if v_sucursal is null then
        raise exception 'El usuario % no tiene una sucursal', session_user;
    end if;
    return v_sucursal;
end $$;

create function kavro_serie_propia(p_serie text) returns void
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
begin
    if not exists (select 1 from usuario u where u.serie = p_serie and u.usuario = session_user and u.activo = 1) then
        raise exception 'La serie % no corresponde al usuario %', kavro_corto(p_serie), session_user;
    end if;
end $$;

create function kavro_sucursal_propia(p_sucursal integer) returns void
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
begin
    if p_sucursal is distinct from kavro_sucursal_sesion() then
        raise exception 'La sucursal % no corresponde al usuario %', coalesce(p_sucursal::text, ''), session_user;
    end if;
end $$;

create function kavro_transaccion_propia(p_transaccion integer) returns integer
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
declare
    v_usuario text;
    v_sucursal integer;
begin
    select t.usuario, t.sucursalid into v_usuario, v_sucursal from transaccion t where t.transaccionid = p_transaccion;
    if not found then
        raise exception 'La transacción % no existe', coalesce(p_transaccion::text, '');
    end if;
    if v_usuario <> session_user then
        raise exception 'La transacción % es de otro usuario', p_transaccion;
    end if;
    return v_sucursal;
end $$;

create function kavro_importe_valido(p_importe numeric) returns boolean
language sql immutable set search_path = pg_catalog, public, pg_temp as $$
    select p_importe is not null
       and p_importe not in ('NaN'::numeric, 'Infinity'::numeric, '-Infinity'::numeric)
       and p_importe = round(p_importe, 2)
       and abs(p_importe) < 1000000000000
$$;

create function kavro_revisa_importe(p_importe numeric, p_que text) returns numeric
language plpgsql immutable set search_path = pg_catalog, public, pg_temp as $$
begin
    if p_importe is null then
        raise exception 'Falta el importe de %', p_que;
    elsif p_importe in ('NaN'::numeric, 'Infinity'::numeric, '-Infinity'::numeric) then
        raise exception 'El importe de % no es un número válido', p_que;
    elsif p_importe <> round(p_importe, 2) then
        raise exception 'El importe de % tiene más de dos decimales', p_que;
    elsif abs(p_importe) >= 1000000000000 then
        raise exception 'El importe de % pasa del máximo', p_que;
    end if;
    return p_importe;
end $$;

-- Money as the receipts, reports and messages show it: thousands separated
-- by commas, two decimals (1234.5 -> "1,234.50"); no amount reads as 0.00.
-- Written so that the planner folds it into the query that calls it (no
-- setting of its own, names qualified, stable like to_char): a report calls
-- it for every amount of every row.
create function kavro_texto_moneda(p numeric) returns text
language sql stable as $$
    select pg_catalog.to_char(coalesce(p, 0), 'FM999,999,999,990.00')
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
