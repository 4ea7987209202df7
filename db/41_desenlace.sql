-- The outcome of a registration whose COMMIT the program saw go unanswered.
--
-- The program first ends the session that sent the COMMIT, if it still lives
-- (a cashier may end her own sessions), and waits until it is gone. This
-- function is the server's half: it answers only once no open database
-- transaction can still register the transaction. The transaction's row is
-- locked first, so the call waits for the database transaction that marked
-- it (kavro_transaccion_abierta) to commit or roll back; a COMMIT that
-- reached the server but has not been carried out yet is thus either done or
-- gone before the folios are counted.
--
-- p_espera is how long to wait for the lock, in milliseconds (1 to 60000).
-- When it passes, the call fails with lock_not_available (55P03) and the
-- outcome is still open. Returns the number of folios of the transaction:
-- 0 when it was not registered.
create function fdesenlacetransaccion(p_transaccion integer, p_espera integer) returns integer
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    antes constant text := current_setting('lock_timeout');
    folios integer;
begin
    perform kavro_llamada('fdesenlacetransaccion', kavro_txt(p_transaccion), kavro_txt(p_espera));
    perform kavro_transaccion_propia(p_transaccion);
    if p_espera is null or p_espera < 1 or p_espera > 60000 then
        raise exception 'La espera % no está entre 1 y 60000 milisegundos', coalesce(p_espera::text, '');
    end if;
    perform set_config('lock_timeout', p_espera::text || 'ms', true);
    perform 1 from transaccion t where t.transaccionid = p_transaccion for share;
    perform set_config('lock_timeout', antes, true);
    select count(*) into folios from folio f where f.referenciaid = p_transaccion;
    return folios;
end $$;
grant execute on function fdesenlacetransaccion(integer, integer) to kavro_cajero;
