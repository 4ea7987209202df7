-- Authorisation codes issued by a supervisor, the module permissions of each
-- series, and the collection-management notes on loans.

-- An authorisation code, for one client and, for loan bonuses, one loan
-- (prestamoid 0 for a withdrawal). Only the digest of the code is kept; the
-- code itself, a long random text, is handed to the cashier by the
-- supervisor. estatus 0 while it has not been used; once used it carries the
-- session's user and, when a movement has consumed it, that one movement
-- (a withdrawal or a loan payment, set by the writer that consumed it).
create table autorizacion (
    autorizacionid serial primary key,
    prestamoid integer not null default 0,
    serie varchar(3) not null default '',
    fecha date not null default current_date,
    bonificacioninteres numeric(14,2) not null default 0,
    bonificacionmoratorio numeric(14,2) not null default 0,
    tipo integer not null default 1,          -- 1 withdrawal, 2 loan bonus
    autorizo varchar(23) not null default '',
    estatus integer not null default 0,
    motivo varchar(11) not null default '',
    clienteid integer not null references cliente,
    clavedigest bytea not null unique,
    usadopor text,
    usadoel timestamptz,
    movimientoid integer,
    abonoid integer,
    check (movimientoid is null or abonoid is null),
    check ((movimientoid is null and abonoid is null) or estatus = 1)
);

create function kavro_digest_clave(p text) returns bytea
language sql immutable set search_path = pg_catalog, public, pg_temp as $$
    select sha256(convert_to(coalesce(p, ''), 'UTF8'))
$$;

-- A new code: 20 symbols of an alphabet of 32 (no 0/O or 1/I), 100 random
-- bits from the server's strong random source, in four groups of five.
create function kavro_clave_aleatoria() returns text
language plpgsql volatile set search_path = pg_catalog, public, pg_temp as $$
declare
    alfabeto constant text := 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
    bytes bytea := uuid_send(gen_random_uuid()) || uuid_send(gen_random_uuid());
    clave text := '';
    i integer;
begin
    -- Bytes 6 and 8 of a random UUID carry its version and variant.
    foreach i in array array[0, 1, 2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21] loop
        clave := clave || substr(alfabeto, get_byte(bytes, i) % 32 + 1, 1);
        if length(clave) in (5, 11, 17) then
            clave := clave || '-';
        end if;
    end loop;
    return clave;
end $$;

-- The codes issued by the demo's supervisor, as the supervisor handed them
-- out (for the demo and the tests; the supervisors' own tool is not part of
-- the cashier, and the cashier's server keeps only the digests).
create table kavro_prueba.clave_demo (
    autorizacionid integer primary key references autorizacion,
    clave text not null
);

-- Issues a code; without p_clave the server draws a random one.
create function kavro_prueba.kavro_emite_autorizacion(p_clave text, p_cliente integer, p_prestamo integer,
                                                      p_bonint numeric default 0, p_bonmor numeric default 0,
                                                      p_autorizo text default 'Supervisor')
returns integer language plpgsql set search_path = pg_catalog, public, pg_temp as $$
declare
    v_clave text := coalesce(p_clave, kavro_clave_aleatoria());
    id integer;
begin
    insert into autorizacion(prestamoid, serie, bonificacioninteres, bonificacionmoratorio, tipo, autorizo, motivo,
                             clienteid, clavedigest)
    values (p_prestamo, 'B01', p_bonint, p_bonmor, case when p_prestamo > 0 then 2 else 1 end, p_autorizo,
            case when p_prestamo > 0 then 'BONIFICA' else 'RETIRO' end, p_cliente, kavro_digest_clave(v_clave))
    returning autorizacionid into id;
    insert into kavro_prueba.clave_demo(autorizacionid, clave) values (id, v_clave);
    return id;
end $$;

-- A code found by its look-up, while unused: the session that looked it up
-- may set it to used for a short time afterwards.
create table autorizacion_presentada (
    autorizacionid integer not null references autorizacion,
    usuario text not null default session_user,
    pid integer not null default pg_backend_pid(),
    momento timestamptz not null default clock_timestamp()
);
create index on autorizacion_presentada (autorizacionid);

-- Every look-up by code that found nothing, and every look-up refused
-- because of them. The rows are written in a transaction of their own by the
-- login kavro_bitacora, so that a caller who rolls its own back keeps them.
create table intento_clave (
    intentoid serial primary key,
    usuario text not null,
    pid integer not null,
    rechazado boolean not null default false,
    momento timestamptz not null default clock_timestamp()
);
create index on intento_clave (usuario, momento);
grant insert, select (intentoid) on intento_clave to kavro_bitacora;
grant usage on sequence intento_clave_intentoid_seq to kavro_bitacora;
grant usage on schema public to kavro_bitacora;
do $$ begin execute format('grant connect on database %I to kavro_bitacora', current_database()); end $$;

-- How long a looked-up code may be set to used, how many failed look-ups a
-- login may make within how long before it is refused, and how long a code
-- set to used may still be consumed by the movement it was accepted for.
create function kavro_limites_clave(out presentacion interval, out intentos integer, out ventana interval,
                                    out uso interval)
language sql immutable set search_path = pg_catalog, public, pg_temp as $$
    select interval '2 minutes', 10, interval '15 minutes', interval '1 hour'
$$;

-- Run by the failure log's login (kavro_anota_intento below), in a
-- transaction of its own: counts the look-ups of the login within the
-- window and writes one more row, refused when the count has reached the
-- limit, both under a lock of that login, so that no two look-ups count the
-- same rows, however many sessions look up at once. Returns the row's id and
-- the count before it.
create function kavro_intento_clave_anota(p_usuario text, p_pid integer, out intentoid integer, out previos integer)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    l record;
begin
    l := kavro_limites_clave();
    perform pg_advisory_xact_lock(hashtext('kavro.intento_clave'), hashtext(p_usuario));
    select count(*) into previos from intento_clave i
     where i.usuario = p_usuario and i.momento > clock_timestamp() - l.ventana;
    insert into intento_clave(usuario, pid, rechazado) values (p_usuario, p_pid, previos >= l.intentos)
    returning intento_clave.intentoid into intentoid;
end $$;
grant execute on function kavro_intento_clave_anota(text, integer) to kavro_bitacora;

-- Writes one row of intento_clave for the session's user, committed at once
-- through a connection of the failure log's own login, and returns its id
-- and how many rows of the login's window were there before it: the count is
-- read by that connection, never from the caller's snapshot, so a caller in
-- a REPEATABLE READ or SERIALIZABLE transaction sees every look-up made
-- since it began. The connection is opened afresh on every call (one a
-- cancelled call left behind is closed first) and closed on every way out,
-- cancellation included; when the row cannot be written the call raises.
create function kavro_anota_intento(out v_id integer, out v_previos integer)
language plpgsql set search_path = pg_catalog, public, pg_temp as $$
declare
    v_usuario text;
    v_password text;
begin
    select valor into v_usuario from parametro where clave = 'bitacora.usuario';
    select valor into v_password from parametro where clave = 'bitacora.password';
    if v_usuario is null or v_password is null then
        raise exception 'La bitácora de claves no está configurada en este servidor';
    end if;
    begin
        if 'bitacora' = any (coalesce(dblink.dblink_get_connections(), '{}')) then
            perform dblink.dblink_disconnect('bitacora');
        end if;
        perform dblink.dblink_connect('bitacora', kavro_conexion_local(v_usuario, v_password));
        select x.id, x.previos into v_id, v_previos from dblink.dblink('bitacora',
            format('select * from public.kavro_intento_clave_anota(%L, %s)', session_user, pg_backend_pid()))
            as x(id integer, previos integer);
        perform dblink.dblink_disconnect('bitacora');
    exception when others or query_canceled then
        begin
            if 'bitacora' = any (coalesce(dblink.dblink_get_connections(), '{}')) then
                perform dblink.dblink_disconnect('bitacora');
            end if;
        exception when others then
            null;
        end;
        raise exception 'No se pudo anotar la consulta de la clave de autorización; intente de nuevo';
    end;
end $$;

create function sautorizacion(p integer)
returns table(autorizacionid integer, prestamoid integer, serie varchar, fecha date, bonificacioninteres numeric,
              bonificacionmoratorio numeric, tipo integer, autorizo varchar, estatus integer, motivo varchar,
              clienteid integer)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('sautorizacion', kavro_txt(p));
    return query select a.autorizacionid, a.prestamoid, a.serie, a.fecha, a.bonificacioninteres, a.bonificacionmoratorio,
                        a.tipo, a.autorizo, a.estatus, a.motivo, a.clienteid
                   from autorizacion a where a.autorizacionid = p;
end $$;
grant execute on function sautorizacion(integer) to kavro_cajero;

-- The same row, found by the code itself. The code is an access code: the log
-- keeps no trace of it. A code found unused is noted as presented by this
-- session. A login with too many failed look-ups of late is refused until
-- they age.
create function sautorizacion(p text)
returns table(autorizacionid integer, prestamoid integer, serie varchar, fecha date, bonificacioninteres numeric,
              bonificacionmoratorio numeric, tipo integer, autorizo varchar, estatus integer, motivo varchar,
              clienteid integer)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    a autorizacion;
    l record;
    v_intento record;
begin
    perform kavro_llamada('sautorizacion', '********');
    l := kavro_limites_clave();
    -- The look-up counts as failed before the code is compared, so that a
    -- session that stops the counting (a timeout, a cancel) learns nothing;
    -- a code found takes its row back. The count comes with the noting, in
    -- one step of the failure log's own (kavro_anota_intento).
    v_intento := kavro_anota_intento();
    if v_intento.v_previos >= l.intentos then
        raise exception 'Demasiadas claves de autorización equivocadas; espere % minutos antes de intentar de nuevo',
            extract(epoch from l.ventana)::integer / 60;
    end if;
    select * into a from autorizacion x where x.clavedigest = kavro_digest_clave(p);
    if not found then
        return;
    end if;
    delete from intento_clave i where i.intentoid = v_intento.v_id;
    if a.estatus = 0 then
        insert into autorizacion_presentada(autorizacionid) values (a.autorizacionid);
    end if;
    return query select a.autorizacionid, a.prestamoid, a.serie, a.fecha, a.bonificacioninteres, a.bonificacionmoratorio,
                        a.tipo, a.autorizo, a.estatus, a.motivo, a.clienteid;
end $$;
grant execute on function sautorizacion(text) to kavro_cajero;

-- Sets a code to used, once: only while it is unused, only for its own
-- client and loan, and only by the session that looked it up by its code a
-- short time before. The update itself decides, so of two sessions racing
-- for one code exactly one succeeds.
create function uautorizacionestatus(p_autorizacion integer, p_cliente integer, p_prestamo integer)
returns table(autorizacionid integer)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    a autorizacion;
    l record;
begin
    perform kavro_llamada('uautorizacionestatus', kavro_txt(p_autorizacion), kavro_txt(p_cliente), kavro_txt(p_prestamo));
    l := kavro_limites_clave();
    update autorizacion x set estatus = 1, usadopor = session_user, usadoel = clock_timestamp()
     where x.autorizacionid = p_autorizacion and x.clienteid = p_cliente and x.prestamoid = p_prestamo
       and x.estatus = 0
       and exists (select 1 from autorizacion_presentada pr
                    where pr.autorizacionid = x.autorizacionid and pr.usuario = session_user
                      and pr.pid = pg_backend_pid() and pr.momento > clock_timestamp() - l.presentacion)
    returning * into a;
    if found then
        return query select a.autorizacionid;
        return;
    end if;
    select * into a from autorizacion x where x.autorizacionid = p_autorizacion;
    if not found then
        raise exception 'La autorización % no existe', coalesce(p_autorizacion::text, '');
    elsif a.estatus <> 0 then
        raise exception 'La autorización % ya fue utilizada', p_autorizacion;
    elsif not exists (select 1 from autorizacion_presentada pr
                       where pr.autorizacionid = a.autorizacionid and pr.usuario = session_user
                         and pr.pid = pg_backend_pid() and pr.momento > clock_timestamp() - l.presentacion) then
        raise exception 'La autorización % no se ha capturado con su clave en esta sesión', p_autorizacion;
    elsif a.clienteid <> p_cliente then
        raise exception 'La autorización % no corresponde a este cliente', p_autorizacion;
    else
        raise exception 'La autorización % no corresponde a este préstamo', p_autorizacion;
    end if;
end $$;
grant execute on function uautorizacionestatus(integer, integer, integer) to kavro_cajero;

-- What each series may do in each module of the cashier screen: 309 loan
-- balances, 310 savings balances, 311 folio cancellation, 312 registration,
-- 315 change of the transaction date, 1111 the anti-money-laundering alert.
create table permiso (
    serie varchar(3) not null references usuario,
    modulo integer not null,
    permiso integer not null default 0,
    primary key (serie, modulo)
);

create function fpermisomodulo(p_serie text, p_modulo integer) returns table(permiso integer)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('fpermisomodulo', kavro_txt(p_serie), kavro_txt(p_modulo));
    return query select x.permiso from permiso x where x.serie = p_serie and x.modulo = p_modulo;
end $$;
grant execute on function fpermisomodulo(text, integer) to kavro_cajero;

-- A collection-management note on a loan, in the column order the note record
-- reads. vigente 1 while the note holds. serie is the collector the cashier
-- chose; registradopor the login that wrote the note, the only one (with the
-- collector) who may change it.
create table gestion (
    gestionid serial primary key,
    tipogestion integer not null default 0,
    eventoid integer not null references evento,
    entero3 integer not null default 0,
    serie varchar(3) not null references usuario,
    prestamoid integer not null references prestamo,
    fechagestion date not null,
    hora varchar(5) not null default to_char(localtimestamp, 'HH24:MI'),
    texto varchar(255) not null default '',
    resultado varchar(257) not null default '',
    fechavigencia date not null,
    vigente integer not null default 1,
    fecharegistro date not null default current_date,
    usuario varchar(7) not null default left(session_user, 7),
    entero14 integer not null default 0,
    registradopor text not null default session_user
);

create function sgestion(p integer) returns setof gestion
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('sgestion', kavro_txt(p));
    return query select gestionid, tipogestion, eventoid, entero3, serie, prestamoid, fechagestion, hora, texto, resultado,
                        fechavigencia, vigente, fecharegistro, usuario, entero14, registradopor from gestion
                  where gestionid = p;
end $$;
grant execute on function sgestion(integer) to kavro_cajero;

-- The checks a note must pass before it is stored: a collector series and a
-- loan of the session's branch.
create function kavro_revisa_gestion(p_evento integer, p_serie text, p_prestamo integer, p_texto text, p_resultado text)
returns void language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
begin
    if not exists (select 1 from evento where eventoid = p_evento) then
        raise exception 'El evento % no existe', p_evento;
    end if;
    if not exists (select 1 from usuario where serie = p_serie) then
        raise exception 'La serie % no existe', kavro_corto(p_serie);
    end if;
    if not exists (select 1 from usuario
                    where serie = p_serie and sucursalid = (kavro_usuario_sesion()).sucursalid) then
        raise exception 'La serie % es de otra sucursal', p_serie;
    end if;
    if not exists (select 1 from prestamo where prestamoid = p_prestamo) then
        raise exception 'El préstamo % no existe', p_prestamo;
    end if;
    perform kavro_prestamo_de_sucursal(p_prestamo);
    if length(p_texto) > 255 then
        raise exception 'El texto de la gestión pasa de 255 caracteres';
    end if;
    if length(p_resultado) > 257 then
        raise exception 'El resultado de la gestión pasa de 257 caracteres';
    end if;
end $$;

-- A note is put on a loan the note editor lists: a current one (disbursed,
-- with a balance). A note already kept on a loan paid off since may still
-- be edited on that loan.
create function kavro_revisa_prestamo_gestion(p_prestamo integer) returns void
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
declare
    p prestamo;
begin
    select * into p from prestamo x where x.prestamoid = p_prestamo;
    if p.estatusprestamoid <> 2 or p.fechadispersion is null or p.saldocapital <= 0 then
        raise exception 'El préstamo % no está vigente', p.referencia;
    end if;
end $$;

create function igestion(p_tipo integer, p_evento integer, p_serie text, p_prestamo integer, p_fechagestion date,
                         p_texto text, p_resultado text, p_fechavigencia date, p_vigente integer, p_entero14 integer)
returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    id integer;
begin
    perform kavro_llamada('igestion', kavro_txt(p_tipo), kavro_txt(p_evento), kavro_txt(p_serie), kavro_txt(p_prestamo),
                          kavro_txt(p_fechagestion), kavro_txt(p_texto), kavro_txt(p_resultado),
                          kavro_txt(p_fechavigencia), kavro_txt(p_vigente), kavro_txt(p_entero14));
    perform kavro_revisa_gestion(p_evento, p_serie, p_prestamo, p_texto, p_resultado);
    perform kavro_revisa_prestamo_gestion(p_prestamo);
    perform kavro_revisa_dia(p_fechagestion, 'la gestión');
    perform kavro_revisa_dia(p_fechavigencia, 'vigencia de la gestión');
    insert into gestion(tipogestion, eventoid, serie, prestamoid, fechagestion, texto, resultado, fechavigencia, vigente,
                        entero14)
    values (p_tipo, p_evento, p_serie, p_prestamo, p_fechagestion, coalesce(p_texto, ''), coalesce(p_resultado, ''),
            p_fechavigencia, p_vigente, p_entero14)
    returning gestionid into id;
    return id;
end $$;
grant execute on function igestion(integer, integer, text, integer, date, text, text, date, integer, integer)
    to kavro_cajero;

create function ugestion(p_gestion integer, p_evento integer, p_serie text, p_prestamo integer, p_fechagestion date,
                         p_texto text, p_resultado text, p_fechavigencia date, p_vigente integer, p_entero14 integer)
returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    g gestion;
begin
    perform kavro_llamada('ugestion', kavro_txt(p_gestion), kavro_txt(p_evento), kavro_txt(p_serie), kavro_txt(p_prestamo),
                          kavro_txt(p_fechagestion), kavro_txt(p_texto), kavro_txt(p_resultado),
                          kavro_txt(p_fechavigencia), kavro_txt(p_vigente), kavro_txt(p_entero14));
    select * into g from gestion x where x.gestionid = p_gestion for update;
    if not found then
        raise exception 'La gestión % no existe', coalesce(p_gestion::text, '');
    end if;
    if g.registradopor <> session_user and g.serie <> (kavro_usuario_sesion()).serie then
        raise exception 'La gestión % es de otro usuario', p_gestion;
    end if;
    -- The note as it stands must be of the session's branch too: a note of
    -- another branch is not moved onto one of this branch's loans.
    perform kavro_prestamo_de_sucursal(g.prestamoid);
    perform kavro_revisa_gestion(p_evento, p_serie, p_prestamo, p_texto, p_resultado);
    if p_prestamo is distinct from g.prestamoid then
        perform kavro_revisa_prestamo_gestion(p_prestamo);
    end if;
    perform kavro_revisa_dia(p_fechagestion, 'la gestión');
    perform kavro_revisa_dia(p_fechavigencia, 'vigencia de la gestión');
    update gestion set eventoid = p_evento, serie = p_serie, prestamoid = p_prestamo, fechagestion = p_fechagestion,
                       texto = coalesce(p_texto, ''), resultado = coalesce(p_resultado, ''),
                       fechavigencia = p_fechavigencia, vigente = p_vigente, entero14 = p_entero14
     where gestionid = p_gestion;
    return p_gestion;
end $$;
grant execute on function ugestion(integer, integer, text, integer, date, text, text, date, integer, integer)
    to kavro_cajero;

-- Demo data: four codes a supervisor issued, drawn at random (scripts/demo-db
-- info shows the unused ones): a withdrawal of María Guadalupe Hernández
-- López (0100001), one of José Luis Martínez Ramírez (0100002), a bonus on
-- loan I01-000001 of María Guadalupe, and a withdrawal of 0100001 already used.
select kavro_prueba.kavro_emite_autorizacion(null, 1, 0, 0, 0, 'Sofía Ibáñez');
select kavro_prueba.kavro_emite_autorizacion(null, 2, 0, 0, 0, 'Sofía Ibáñez');
select kavro_prueba.kavro_emite_autorizacion(null, 1, 1, 150.00, 80.00, 'Sofía Ibáñez');
select kavro_prueba.kavro_emite_autorizacion(null, 1, 0, 0, 0, 'Sofía Ibáñez');
update autorizacion set estatus = 1, usadopor = 'cajero1', usadoel = '2025-11-03 10:15' where autorizacionid = 4;

insert into permiso(serie, modulo, permiso) values
 ('A01', 309, 1), ('A01', 310, 1), ('A01', 311, 1), ('A01', 312, 1), ('A01', 315, 1), ('A01', 1111, 1),
 ('A02', 309, 1), ('A02', 310, 1), ('A02', 311, 0), ('A02', 312, 2), ('A02', 315, 0),
 ('B01', 309, 1), ('B01', 310, 1), ('B01', 311, 1), ('B01', 312, 1), ('B01', 315, 1), ('B01', 1111, 1),
 ('C01', 312, 0);

insert into gestion(tipogestion, eventoid, serie, prestamoid, fechagestion, hora, texto, resultado, fechavigencia, vigente,
                    fecharegistro, usuario, registradopor) values
 (0, 1, 'A01', 1, '2025-11-28', '10:40', 'LLAMADA PARA RECORDAR EL PAGO DEL 26 DE NOVIEMBRE',
  'LA CLIENTA PROMETE PAGAR EL VIERNES', '2025-12-05', 1, '2025-11-28', 'cajero1', 'cajero1'),
 (0, 3, 'B01', 1, '2025-12-05', '12:05', 'VISITA AL NEGOCIO; SE REVISÓ EL ADEUDO CON LA CLIENTA',
  'PAGÓ 1,000.00 Y FIRMA PROMESA POR EL RESTO', '2025-12-19', 1, '2025-12-05', 'cajero3', 'cajero3'),
 (0, 2, 'A02', 7, '2025-12-01', '17:30', 'VISITA DOMICILIARIA AL GRUPO SOL NACIENTE',
  'EL GRUPO SE COMPROMETE A PONERSE AL CORRIENTE', '2025-12-08', 1, '2025-12-01', 'cajero2', 'cajero2');
