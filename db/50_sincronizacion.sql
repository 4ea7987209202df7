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

-- Every loan the portfolio download changed: when, and the loan's row
-- before and after. A movement registered before that moment can no longer
-- be undone here (kavro_revisa_bajada).
create table prestamo_bajado (
    prestamo_bajadoid serial primary key,
    prestamoid integer not null references prestamo,
    momento timestamptz not null default clock_timestamp(),
    anterior text not null,
    nuevo text not null,
    -- Whether the balance, the totals, the last payment or the interests
    -- carried changed (and not only the days late and the counts).
    importes boolean not null
);

-- Why the branch keeps its own record of a loan instead of the central's
-- row, last brought up to date at p_actualizado: what the branch registered
-- on it that the central has not taken in (a payment not sent yet, or sent
-- or cancelled after the central's row was made, a part of it paid out or
-- cancelled after that); null when the branch knows nothing newer.
create function kavro_mas_nuevo_en_sucursal(p_prestamo integer, p_actualizado timestamptz) returns text
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
begin
    if exists (select 1 from abono a left join abono_subido s on s.abonoid = a.abonoid
                where a.prestamoid = p_prestamo
                  and ((a.cancelado = '0' and (s.abonoid is null or s.subido >= p_actualizado
                                                or a.registrado >= p_actualizado))
                       or (a.cancelado = '1' and s.abonoid is not null
                           and (s.cancelacionsubida is null or s.cancelacionsubida >= p_actualizado)))) then
        return 'abonos de la sucursal que la central aún no aplica';
    end if;
    if exists (select 1 from movimiento m left join cancelacionfolio k on k.folio = m.folio
                where m.prestamoid = p_prestamo and m.tipomovimiento = 'M'
                  and (m.registrado >= p_actualizado or k.momento >= p_actualizado)) then
        return 'dispersiones de la sucursal posteriores a la cartera de la central';
    end if;
    return null;
end $$;

-- Portfolio download: the central state of every loan of the branch
-- (status, balance, days late, instalments, totals paid, last payment)
-- replaces the local one, unless the branch knows something about the loan
-- newer than the central (kavro_mas_nuevo_en_sucursal) or the central's
-- state would make it owe more today than the branch's own record: such a
-- loan keeps the branch's record and the answer names it and says why. When
-- the central's last payment is later than the branch's, the interests the
-- branch carried are brought to that day, less the interest the central
-- says was paid since. Every loan changed is written in prestamo_bajado.
-- Returns the number of loans brought up to date and the notice of the
-- loans kept (empty when none).
create function fbajarcartera(p_sucursalid integer, p_bd text, p_servidor text, p_puerto text,
                              p_sucursal text, p_serie text)
returns table(filas integer, aviso text) language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    v_clave varchar;
    v_filas integer := 0;
    v_conservados text[] := '{}';
    hoy date := kavro_fecha_servidor();
    c record;
    p prestamo;
    n prestamo;
    k record;
    antes record;
    despues record;
    motivo text;
begin
    perform kavro_llamada('fbajarcartera', kavro_txt(p_sucursalid), kavro_txt(p_bd), kavro_txt(p_servidor),
                          kavro_txt(p_puerto), kavro_txt(p_sucursal), kavro_txt(p_serie));
    v_clave := kavro_sucursal_de(p_sucursalid, p_sucursal, p_serie);
    perform kavro_sincronizacion_exclusiva(p_sucursalid);
    perform kavro_conecta_central('cartera', p_bd, p_servidor, p_puerto);
    begin
        for c in select * from dblink.dblink('cartera',
                      'select prestamoid, estatusprestamoid, saldocapital, diasatraso, pagosrealizados, '
                      'pagosvencidos, totalpagado, interespagado, fechaultimoabono, actualizado from cartera '
                      'where sucursal = ' || quote_literal(v_clave))
                      as x(prestamoid integer, estatusprestamoid integer, saldocapital numeric, diasatraso integer,
                           pagosrealizados integer, pagosvencidos integer, totalpagado numeric, interespagado numeric,
                           fechaultimoabono date, actualizado timestamptz)
                  order by x.prestamoid loop
            select * into p from prestamo x where x.prestamoid = c.prestamoid and x.sucursalid = p_sucursalid
               for update;
            continue when not found;
            n := p;
            n.estatusprestamoid := c.estatusprestamoid;
            n.saldocapital := c.saldocapital;
            n.diasatraso := c.diasatraso;
            n.pagosrealizados := c.pagosrealizados;
            n.pagosvencidos := c.pagosvencidos;
            n.totalpagado := c.totalpagado;
            n.interespagado := c.interespagado;
            n.fechaultimoabono := c.fechaultimoabono;
            motivo := kavro_mas_nuevo_en_sucursal(p.prestamoid, c.actualizado);
            if motivo is null and p.fechaultimoabono is not null
               and (c.fechaultimoabono is null or c.fechaultimoabono < p.fechaultimoabono) then
                motivo := 'la central tiene un último abono anterior al de la sucursal';
            end if;
            if motivo is null and p.fechadispersion is not null
               and c.fechaultimoabono is distinct from p.fechaultimoabono then
                -- The branch's interests carried to the central's last payment,
                -- less the interest the central says was paid besides the branch's.
                if c.fechaultimoabono < coalesce(greatest(p.fechaultimoabono, p.fechaintereses), p.fechadispersion) then
                    motivo := 'la central tiene un último abono anterior al de la sucursal';
                else
                    select * into k from kavro_calculo_prestamo(p, c.fechaultimoabono);
                    n.interesadeudado := greatest(0, k.interes - greatest(0, c.interespagado - p.interespagado));
                    n.moratorioadeudado := k.moratorio;
                    n.fechaintereses := null;
                end if;
            end if;
            if motivo is null and p.fechadispersion is null and c.saldocapital <> p.saldocapital then
                motivo := 'no ha sido dispersado en la sucursal';
            end if;
            if motivo is null and p.fechadispersion is not null
               and coalesce(greatest(n.fechaultimoabono, n.fechaintereses), n.fechadispersion) > hoy then
                motivo := 'la central tiene un último abono posterior a la fecha del servidor';
            end if;
            if motivo is null and p.fechadispersion is not null and n.saldocapital > 0 then
                select * into antes from kavro_calculo_prestamo(p, hoy);
                select * into despues from kavro_calculo_prestamo(n, hoy);
                if despues.capital + despues.interes + despues.moratorio + despues.iva
                   > antes.capital + antes.interes + antes.moratorio + antes.iva then
                    motivo := format('con la cartera de la central debería %s hoy, más que los %s que registra la sucursal',
                                     kavro_texto_moneda(despues.capital + despues.interes + despues.moratorio + despues.iva),
                                     kavro_texto_moneda(antes.capital + antes.interes + antes.moratorio + antes.iva));
                end if;
            end if;
            if motivo is not null then
                v_conservados := v_conservados || (p.referencia || ' (' || motivo || ')');
                continue;
            end if;
            if n is distinct from p then
                update prestamo x
                   set estatusprestamoid = n.estatusprestamoid, saldocapital = n.saldocapital, diasatraso = n.diasatraso,
                       pagosrealizados = n.pagosrealizados, pagosvencidos = n.pagosvencidos,
                       totalpagado = n.totalpagado, interespagado = n.interespagado,
                       fechaultimoabono = n.fechaultimoabono, interesadeudado = n.interesadeudado,
                       moratorioadeudado = n.moratorioadeudado, fechaintereses = n.fechaintereses
                 where x.prestamoid = p.prestamoid;
                insert into prestamo_bajado(prestamoid, anterior, nuevo, importes)
                values (p.prestamoid, p::text, n::text,
                        (n.saldocapital, n.totalpagado, n.interespagado, n.fechaultimoabono, n.interesadeudado,
                         n.moratorioadeudado, n.fechaintereses)
                        is distinct from (p.saldocapital, p.totalpagado, p.interespagado, p.fechaultimoabono,
                                          p.interesadeudado, p.moratorioadeudado, p.fechaintereses));
            end if;
            v_filas := v_filas + 1;
        end loop;
    exception when others then
        perform kavro_desconecta_central('cartera');
        raise;
    end;
    perform kavro_desconecta_central('cartera');
    insert into sincronizacion(tipo, sucursalid, serie, filas) values ('cartera', p_sucursalid, coalesce(p_serie, ''), v_filas);
    return query select v_filas,
        case when cardinality(v_conservados) = 0 then ''
             else 'Se conservaron los datos de la sucursal de ' || cardinality(v_conservados) ||
                  case when cardinality(v_conservados) = 1 then ' préstamo: ' else ' préstamos: ' end ||
                  array_to_string(v_conservados, '; ') end;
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

-- Payment upload: the central database is made to hold exactly the
-- branch's payments in force on its own loans. It is asked which payments of
-- the branch it holds; every payment in force it lacks is sent, and every
-- one it holds that is not in force at the branch (cancelled since, or
-- never committed here) is taken out, in one statement. So an upload is
-- safe to repeat, also after an earlier one whose own record here was lost
-- (rolled back after the central had committed). abono_subido records what
-- the central holds after each upload. Returns the number of payments sent
-- and taken out.
create function fsubirabonos(p_sucursalid integer, p_bd text, p_servidor text, p_puerto text,
                             p_sucursal text, p_serie text)
returns table(filas integer) language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    v_clave varchar;
    v_valores text;
    v_vigentes integer[];
    v_en_central integer[];
    v_pendientes integer[];
    v_sobrantes integer[];
    v_sql text := '';
    v_filas integer;
begin
    perform kavro_llamada('fsubirabonos', kavro_txt(p_sucursalid), kavro_txt(p_bd), kavro_txt(p_servidor),
                          kavro_txt(p_puerto), kavro_txt(p_sucursal), kavro_txt(p_serie));
    v_clave := kavro_sucursal_de(p_sucursalid, p_sucursal, p_serie);
    perform kavro_sincronizacion_exclusiva(p_sucursalid);

    -- The payments in force registered at the branch on its own loans,
    -- locked so that none is cancelled while they are sent.
    select coalesce(array_agg(a.abonoid order by a.abonoid), '{}') into v_vigentes
      from (select a.abonoid from abono a join transaccion t on t.transaccionid = a.transaccionid
                    join prestamo p on p.prestamoid = a.prestamoid
             where t.sucursalid = p_sucursalid and p.sucursalid = p_sucursalid and a.cancelado = '0'
               for update of a) a;

    perform kavro_conecta_central('abonos', p_bd, p_servidor, p_puerto);
    begin
        select coalesce(array_agg(x.abonoid order by x.abonoid), '{}') into v_en_central
          from dblink.dblink('abonos', 'select abonoid from abono where sucursal = ' || quote_literal(v_clave))
               as x(abonoid integer);
        select coalesce(array_agg(v order by v), '{}') into v_pendientes
          from unnest(v_vigentes) v where not (v = any (v_en_central));
        select coalesce(array_agg(v order by v), '{}') into v_sobrantes
          from unnest(v_en_central) v where not (v = any (v_vigentes));
        v_filas := cardinality(v_pendientes) + cardinality(v_sobrantes);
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
            if cardinality(v_sobrantes) > 0 then
                v_sql := v_sql || format('delete from abono where sucursal = %L and abonoid = any (%L::integer[]);',
                                         v_clave, v_sobrantes);
            end if;
            -- One string of statements runs at the central database as one
            -- transaction: all of it is stored or none.
            perform dblink.dblink_exec('abonos', v_sql);
        end if;
    exception when others then
        perform kavro_desconecta_central('abonos');
        raise exception 'La central rechazó los abonos: %', left(sqlerrm, 200);
    end;
    perform kavro_desconecta_central('abonos');
    insert into abono_subido(abonoid) select unnest(v_pendientes) on conflict (abonoid) do nothing;
    update abono_subido s set cancelacionsubida = clock_timestamp()
     where s.abonoid = any (v_sobrantes) and s.cancelacionsubida is null;
    insert into abono_subido(abonoid, cancelacionsubida)
    select v, clock_timestamp() from unnest(v_sobrantes) v
     where exists (select 1 from abono a where a.abonoid = v)
    on conflict (abonoid) do nothing;
    insert into sincronizacion(tipo, sucursalid, serie, filas) values ('abonos', p_sucursalid, coalesce(p_serie, ''), v_filas);
    return query select v_filas;
end $$;
grant execute on function fsubirabonos(integer, text, text, text, text, text) to kavro_cajero;
