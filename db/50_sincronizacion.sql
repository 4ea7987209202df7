-- Password change of the session's own login role, and the two transfers
-- with the central database (portfolio down, loan payments up), run by the
-- server through dblink (schema dblink, which only the owner may use).

-- Server-side settings the cashiers cannot read: the central database's
-- login and the central databases the server may reach (central.destinos:
-- host:port/database, comma-separated), the failure log's login
-- (bitacora.*) and the local server's socket folder (local.servidor).
-- scripts/demo-db fills them.
create table parametro (
    clave text primary key,
    valor text not null
);
revoke all on parametro from public;

-- Every transfer that succeeded, with how many rows it moved.
create table sincronizacion (
    sincronizacionid serial primary key,
    tipo        varchar(10) not null,
    sucursalid  integer not null,
    serie       varchar(3) not null,
    filas       integer not null,
    momento     timestamptz not null default clock_timestamp()
);

-- One key=value pair of a libpq connection string, the value always quoted,
-- so that no value can add options of its own.
create function kavro_conninfo(p_clave text, p_valor text) returns text
language sql immutable set search_path = pg_catalog, public, pg_temp as $$
    select p_clave || '=''' || replace(replace(coalesce(p_valor, ''), '\', '\\'), '''', '\''') || ''''
$$;

-- The connection text to this same server, through its own socket, for a
-- login and its password.
create function kavro_conexion_local(p_usuario text, p_password text) returns text
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
declare
    v_servidor text;
begin
    select valor into v_servidor from parametro where clave = 'local.servidor';
    if v_servidor is null then
        raise exception 'El servidor local no está configurado';
    end if;
    return concat_ws(' ', kavro_conninfo('host', v_servidor), kavro_conninfo('port', current_setting('port')),
                     kavro_conninfo('dbname', current_database()), kavro_conninfo('user', p_usuario),
                     kavro_conninfo('password', coalesce(p_password, '')));
end $$;

-- Opens the dblink connection named p_nombre to the central database named
-- by the cashier's preferences, with the server's own central login. The
-- caller closes it before it returns.
create function kavro_conecta_central(p_nombre text, p_bd text, p_servidor text, p_puerto text)
returns void language plpgsql set search_path = pg_catalog, public, pg_temp as $$
declare
    v_usuario text;
    v_password text;
    v_destinos text;
begin
    select valor into v_usuario from parametro where clave = 'central.usuario';
    select valor into v_password from parametro where clave = 'central.password';
    select valor into v_destinos from parametro where clave = 'central.destinos';
    if v_usuario is null or v_password is null then
        raise exception 'La sincronización no está configurada en este servidor';
    end if;
    -- The server signs in to the central database with a login of its own:
    -- it goes only to the databases it was told about, each at its host and port.
    if not (coalesce(p_servidor, '') || ':' || coalesce(p_puerto, '') || '/' || coalesce(p_bd, '')
            = any (string_to_array(coalesce(v_destinos, ''), ','))) then
        raise exception 'El servidor central "%" (puerto %, base de datos %) no está autorizado para la sincronización',
            kavro_corto(p_servidor), kavro_corto(p_puerto), kavro_corto(p_bd);
    end if;
    begin
        perform dblink.dblink_connect(p_nombre,
            concat_ws(' ', kavro_conninfo('host', p_servidor), kavro_conninfo('port', p_puerto),
                      kavro_conninfo('dbname', p_bd), kavro_conninfo('user', v_usuario),
                      kavro_conninfo('password', v_password), 'connect_timeout=10'));
    exception when others then
        raise exception 'No se pudo conectar con la base de datos central % en %:%', kavro_corto(p_bd),
            kavro_corto(p_servidor), kavro_corto(p_puerto);
    end;
end $$;

create function kavro_desconecta_central(p_nombre text) returns void
language plpgsql set search_path = pg_catalog, public, pg_temp as $$
begin
    if p_nombre = any (coalesce(dblink.dblink_get_connections(), '{}')) then
        perform dblink.dblink_disconnect(p_nombre);
    end if;
end $$;

-- The branch code of a branch id, checked against the code the cashier's
-- preferences name; the branch and the series are the session's own.
create function kavro_sucursal_de(p_sucursalid integer, p_sucursal text, p_serie text) returns varchar
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
declare
    v_clave varchar;
begin
    select clave into v_clave from sucursal where sucursalid = p_sucursalid;
    if v_clave is null then
        raise exception 'La sucursal % no existe', p_sucursalid;
    end if;
    perform kavro_sucursal_propia(p_sucursalid);
    perform kavro_serie_propia(p_serie);
    if upper(coalesce(p_sucursal, '')) <> v_clave then
        raise exception 'La sucursal "%" no corresponde a la sucursal de la sesión (%)', kavro_corto(p_sucursal), v_clave;
    end if;
    return v_clave;
end $$;

-- One synchronisation of a branch at a time: whichever transfer holds the
-- branch's lock until its database transaction ends; any other asked
-- meanwhile, from any session, is refused at once rather than opening one
-- more connection to the central database.
create function kavro_sincronizacion_exclusiva(p_sucursalid integer) returns void
language plpgsql set search_path = pg_catalog, public, pg_temp as $$
begin
    if not pg_try_advisory_xact_lock(hashtext('kavro.sincronizacion'), p_sucursalid) then
        raise exception 'Ya hay una sincronización de la sucursal % en curso; intente de nuevo cuando termine',
            p_sucursalid;
    end if;
end $$;

-- Portfolio download: the central state of every loan of the branch
-- (status, balance, days late, instalments, totals paid) replaces the local
-- one. Returns the number of loans brought up to date.
create function fbajarcartera(p_sucursalid integer, p_bd text, p_servidor text, p_puerto text,
                              p_sucursal text, p_serie text)
returns table(filas integer) language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    v_clave varchar;
    v_filas integer;
begin
    perform kavro_llamada('fbajarcartera', kavro_txt(p_sucursalid), kavro_txt(p_bd), kavro_txt(p_servidor),
                          kavro_txt(p_puerto), kavro_txt(p_sucursal), kavro_txt(p_serie));
    v_clave := kavro_sucursal_de(p_sucursalid, p_sucursal, p_serie);
    perform kavro_sincronizacion_exclusiva(p_sucursalid);
    perform kavro_conecta_central('cartera', p_bd, p_servidor, p_puerto);
    begin
        update prestamo p
           set estatusprestamoid = c.estatusprestamoid,
               saldocapital = c.saldocapital,
               diasatraso = c.diasatraso,
               pagosrealizados = c.pagosrealizados,
               pagosvencidos = c.pagosvencidos,
               totalpagado = c.totalpagado,
               interespagado = c.interespagado,
               fechaultimoabono = c.fechaultimoabono
          from dblink.dblink('cartera',
                      'select sucursal, prestamoid, estatusprestamoid, saldocapital, diasatraso, pagosrealizados, '
                      'pagosvencidos, totalpagado, interespagado, fechaultimoabono from cartera')
               as c(sucursal varchar, prestamoid integer, estatusprestamoid integer, saldocapital numeric,
                    diasatraso integer, pagosrealizados integer, pagosvencidos integer, totalpagado numeric,
                    interespagado numeric, fechaultimoabono date)
         where c.sucursal = v_clave and p.prestamoid = c.prestamoid and p.sucursalid = p_sucursalid;
        get diagnostics v_filas = row_count;
    exception when others then
        perform kavro_desconecta_central('cartera');
        raise;
    end;
    perform kavro_desconecta_central('cartera');
    insert into sincronizacion(tipo, sucursalid, serie, filas) values ('cartera', p_sucursalid, coalesce(p_serie, ''), v_filas);
    return query select v_filas;
end $$;
grant execute on function fbajarcartera(integer, text, text, text, text, text) to kavro_cajero;

-- Password change of the session's own login role. The branch and series
-- name the user as the cashier screen knows it; they must be the session's
-- own and never select another role.
create function ucambiopasswordzumel(p_sucursalid integer, p_serie text, p_actual text, p_nueva text,
                                     p_confirmacion text)
returns table(resultado integer) language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    -- The passwords themselves never reach the call log.
    perform kavro_llamada('ucambiopasswordzumel', kavro_txt(p_sucursalid), kavro_txt(p_serie), '***', '***', '***');
    perform kavro_serie_propia(p_serie);
    perform kavro_sucursal_propia(p_sucursalid);
    if coalesce(p_nueva, '') = '' then
        raise exception 'La contraseña nueva no puede quedar vacía';
    end if;
    if p_nueva <> coalesce(p_confirmacion, '') then
        raise exception 'La confirmación no coincide con la contraseña nueva';
    end if;
    if p_nueva = coalesce(p_actual, '') then
        raise exception 'La contraseña nueva debe ser distinta de la actual';
    end if;
    -- The current password is checked by signing in with it to this same
    -- database, through the server's own socket; that session, the user's
    -- own, then changes its own password, which needs no right of the owner.
    begin
        perform dblink.dblink_connect('verificapassword', kavro_conexion_local(session_user, p_actual));
    exception when others then
        raise exception 'La contraseña actual no es correcta';
    end;
    begin
        perform dblink.dblink_exec('verificapassword', format('alter role %I password %L', session_user, p_nueva));
    exception when others then
        perform dblink.dblink_disconnect('verificapassword');
        raise exception 'No se pudo cambiar la contraseña: %', sqlerrm;
    end;
    perform dblink.dblink_disconnect('verificapassword');
    return query select 1;
end $$;
grant execute on function ucambiopasswordzumel(integer, text, text, text, text) to kavro_cajero;

-- The loan payments already sent to the central database, and when their
-- cancellation was sent (null while none was).
create table abono_subido (
    abonoid integer primary key references abono,
    subido  timestamptz not null default clock_timestamp(),
    cancelacionsubida timestamptz
);

-- Payment upload: every loan payment of a loan of the branch registered at
-- the branch and not sent yet goes to the central database, and every
-- payment sent before and cancelled since is taken out of it, in one
-- statement. The central database keys them by branch and payment, so a
-- payment sent again after a failure is stored there once. Returns the
-- number of payments sent and cancellations sent.
create function fsubirabonos(p_sucursalid integer, p_bd text, p_servidor text, p_puerto text,
                             p_sucursal text, p_serie text)
returns table(filas integer) language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    v_clave varchar;
    v_valores text;
    v_pendientes integer[];
    v_cancelados integer[];
    v_sql text := '';
    v_filas integer;
begin
    perform kavro_llamada('fsubirabonos', kavro_txt(p_sucursalid), kavro_txt(p_bd), kavro_txt(p_servidor),
                          kavro_txt(p_puerto), kavro_txt(p_sucursal), kavro_txt(p_serie));
    v_clave := kavro_sucursal_de(p_sucursalid, p_sucursal, p_serie);
    perform kavro_sincronizacion_exclusiva(p_sucursalid);

    -- The payments to send, locked so that a concurrent upload waits.
    select coalesce(array_agg(a.abonoid order by a.abonoid), '{}') into v_pendientes
      from (select a.abonoid from abono a join transaccion t on t.transaccionid = a.transaccionid
                    join prestamo p on p.prestamoid = a.prestamoid
             where t.sucursalid = p_sucursalid and p.sucursalid = p_sucursalid and a.cancelado = '0'
               and not exists (select 1 from abono_subido s where s.abonoid = a.abonoid)
               for update of a) a;
    -- The payments sent before and cancelled since, locked the same way.
    select coalesce(array_agg(s.abonoid order by s.abonoid), '{}') into v_cancelados
      from (select s.abonoid from abono_subido s join abono a on a.abonoid = s.abonoid
                   join transaccion t on t.transaccionid = a.transaccionid
             where t.sucursalid = p_sucursalid and a.cancelado = '1' and s.cancelacionsubida is null
               for update of s) s;
    v_filas := cardinality(v_pendientes) + cardinality(v_cancelados);

    if v_filas > 0 then
        -- Every value is written as a quoted literal.
        if cardinality(v_pendientes) > 0 then
            select 'insert into abono(sucursal, abonoid, prestamoid, transaccionid, serie, fecha, importe) values '
                   || string_agg(format('(%L, %L, %L, %L, %L, %L, %L)', v_clave, a.abonoid, a.prestamoid,
                                        a.transaccionid, a.serie, a.fecha, a.total), ', ' order by a.abonoid)
                   || ' on conflict (sucursal, abonoid) do nothing;'
              into v_valores
              from abono a where a.abonoid = any (v_pendientes);
            v_sql := v_valores;
        end if;
        if cardinality(v_cancelados) > 0 then
            v_sql := v_sql || format('delete from abono where sucursal = %L and abonoid = any (%L::integer[]);',
                                     v_clave, v_cancelados);
        end if;
        perform kavro_conecta_central('abonos', p_bd, p_servidor, p_puerto);
        begin
            -- One string of statements runs at the central database as one
            -- transaction: all of it is stored or none.
            perform dblink.dblink_exec('abonos', v_sql);
        exception when others then
            perform kavro_desconecta_central('abonos');
            raise exception 'La central rechazó los abonos: %', left(sqlerrm, 200);
        end;
        perform kavro_desconecta_central('abonos');
        insert into abono_subido(abonoid) select unnest(v_pendientes);
        update abono_subido s set cancelacionsubida = clock_timestamp() where s.abonoid = any (v_cancelados);
    end if;
    insert into sincronizacion(tipo, sucursalid, serie, filas) values ('abonos', p_sucursalid, coalesce(p_serie, ''), v_filas);
    return query select v_filas;
end $$;
grant execute on function fsubirabonos(integer, text, text, text, text, text) to kavro_cajero;
