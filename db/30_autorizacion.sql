-- Authorisation codes issued by a supervisor, the module permissions of each
-- series, and the collection-management notes on loans.

-- Helper of the writers: the series code must be the one of the session's own
-- user, so nobody registers under another cashier's series.
create function kavro_serie_propia(p_serie text) returns void
language plpgsql security definer set search_path = public as $$
begin
    if not exists (select 1 from usuario u where u.serie = p_serie and u.usuario = session_user and u.activo = 1) then
        raise exception 'La serie % no corresponde al usuario %', coalesce(p_serie, ''), session_user;
    end if;
end $$;

-- An authorisation code, for one client and, for loan bonuses, one loan
-- (prestamoid 0 for a withdrawal). Only the digest of the code is kept; the
-- code itself is handed to the cashier by the supervisor. estatus 0 while it
-- has not been used.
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
    usadoel timestamptz
);

create function kavro_digest_clave(p text) returns bytea language sql immutable as $$
    select sha256(convert_to(coalesce(p, ''), 'UTF8'))
$$;

-- Issues a code (for the demo data and the tests; the supervisors' own tool
-- is not part of the cashier).
create function kavro_emite_autorizacion(p_clave text, p_cliente integer, p_prestamo integer,
                                         p_bonint numeric default 0, p_bonmor numeric default 0,
                                         p_autorizo text default 'Supervisor')
returns integer language sql security definer set search_path = public as $$
    insert into autorizacion(prestamoid, serie, bonificacioninteres, bonificacionmoratorio, tipo, autorizo, motivo,
                             clienteid, clavedigest)
    values (p_prestamo, 'B01', p_bonint, p_bonmor, case when p_prestamo > 0 then 2 else 1 end, p_autorizo,
            case when p_prestamo > 0 then 'BONIFICA' else 'RETIRO' end, p_cliente, kavro_digest_clave(p_clave))
    returning autorizacionid
$$;
revoke execute on function kavro_emite_autorizacion(text, integer, integer, numeric, numeric, text) from public;

create function sautorizacion(p integer)
returns table(autorizacionid integer, prestamoid integer, serie varchar, fecha date, bonificacioninteres numeric,
              bonificacionmoratorio numeric, tipo integer, autorizo varchar, estatus integer, motivo varchar,
              clienteid integer)
language plpgsql security definer set search_path = public as $$
begin
    perform kavro_llamada('sautorizacion', kavro_txt(p));
    return query select a.autorizacionid, a.prestamoid, a.serie, a.fecha, a.bonificacioninteres, a.bonificacionmoratorio,
                        a.tipo, a.autorizo, a.estatus, a.motivo, a.clienteid
                   from autorizacion a where a.autorizacionid = p;
end $$;

-- The same row, found by the code itself. The code is an access code: the log
-- keeps no trace of it.
create function sautorizacion(p text)
returns table(autorizacionid integer, prestamoid integer, serie varchar, fecha date, bonificacioninteres numeric,
              bonificacionmoratorio numeric, tipo integer, autorizo varchar, estatus integer, motivo varchar,
              clienteid integer)
language plpgsql security definer set search_path = public as $$
begin
    perform kavro_llamada('sautorizacion', '********');
    return query select a.autorizacionid, a.prestamoid, a.serie, a.fecha, a.bonificacioninteres, a.bonificacionmoratorio,
                        a.tipo, a.autorizo, a.estatus, a.motivo, a.clienteid
                   from autorizacion a where a.clavedigest = kavro_digest_clave(p);
end $$;

-- Sets a code to used, once: only while it is unused and only for its own
-- client and loan. The update itself decides, so of two sessions racing for
-- one code exactly one succeeds.
create function uautorizacionestatus(p_autorizacion integer, p_cliente integer, p_prestamo integer)
returns table(autorizacionid integer)
language plpgsql security definer set search_path = public as $$
declare
    a autorizacion;
begin
    perform kavro_llamada('uautorizacionestatus', kavro_txt(p_autorizacion), kavro_txt(p_cliente), kavro_txt(p_prestamo));
    update autorizacion x set estatus = 1, usadopor = session_user, usadoel = clock_timestamp()
     where x.autorizacionid = p_autorizacion and x.clienteid = p_cliente and x.prestamoid = p_prestamo
       and x.estatus = 0
    returning * into a;
    if found then
        return query select a.autorizacionid;
        return;
    end if;
    select * into a from autorizacion x where x.autorizacionid = p_autorizacion;
    if not found then
        raise exception 'La autorización % no existe', p_autorizacion;
    elsif a.estatus <> 0 then
        raise exception 'La autorización % ya fue utilizada', p_autorizacion;
    elsif a.clienteid <> p_cliente then
        raise exception 'La autorización % no corresponde a este cliente', p_autorizacion;
    else
        raise exception 'La autorización % no corresponde a este préstamo', p_autorizacion;
    end if;
end $$;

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
language plpgsql security definer set search_path = public as $$
begin
    perform kavro_llamada('fpermisomodulo', kavro_txt(p_serie), kavro_txt(p_modulo));
    return query select x.permiso from permiso x where x.serie = p_serie and x.modulo = p_modulo;
end $$;

-- A collection-management note on a loan, in the column order the note record
-- reads. vigente 1 while the note holds.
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
    entero14 integer not null default 0
);

create function sgestion(p integer) returns setof gestion
language plpgsql security definer set search_path = public as $$
begin
    perform kavro_llamada('sgestion', kavro_txt(p));
    return query select gestionid, tipogestion, eventoid, entero3, serie, prestamoid, fechagestion, hora, texto, resultado,
                        fechavigencia, vigente, fecharegistro, usuario, entero14 from gestion
                  where gestionid = p;
end $$;

-- The checks a note must pass before it is stored.
create function kavro_revisa_gestion(p_evento integer, p_serie text, p_prestamo integer, p_texto text, p_resultado text)
returns void language plpgsql security definer set search_path = public as $$
begin
    if not exists (select 1 from evento where eventoid = p_evento) then
        raise exception 'El evento % no existe', p_evento;
    end if;
    if not exists (select 1 from usuario where serie = p_serie) then
        raise exception 'La serie % no existe', coalesce(p_serie, '');
    end if;
    if not exists (select 1 from prestamo where prestamoid = p_prestamo) then
        raise exception 'El préstamo % no existe', p_prestamo;
    end if;
    if length(p_texto) > 255 then
        raise exception 'El texto de la gestión pasa de 255 caracteres';
    end if;
    if length(p_resultado) > 257 then
        raise exception 'El resultado de la gestión pasa de 257 caracteres';
    end if;
end $$;

create function igestion(p_tipo integer, p_evento integer, p_serie text, p_prestamo integer, p_fechagestion date,
                         p_texto text, p_resultado text, p_fechavigencia date, p_vigente integer, p_entero14 integer)
returns integer language plpgsql security definer set search_path = public as $$
declare
    id integer;
begin
    perform kavro_llamada('igestion', kavro_txt(p_tipo), kavro_txt(p_evento), kavro_txt(p_serie), kavro_txt(p_prestamo),
                          kavro_txt(p_fechagestion), kavro_txt(p_texto), kavro_txt(p_resultado),
                          kavro_txt(p_fechavigencia), kavro_txt(p_vigente), kavro_txt(p_entero14));
    perform kavro_revisa_gestion(p_evento, p_serie, p_prestamo, p_texto, p_resultado);
    insert into gestion(tipogestion, eventoid, serie, prestamoid, fechagestion, texto, resultado, fechavigencia, vigente,
                        entero14)
    values (p_tipo, p_evento, p_serie, p_prestamo, p_fechagestion, coalesce(p_texto, ''), coalesce(p_resultado, ''),
            p_fechavigencia, p_vigente, p_entero14)
    returning gestionid into id;
    return id;
end $$;

create function ugestion(p_gestion integer, p_evento integer, p_serie text, p_prestamo integer, p_fechagestion date,
                         p_texto text, p_resultado text, p_fechavigencia date, p_vigente integer, p_entero14 integer)
returns integer language plpgsql security definer set search_path = public as $$
begin
    perform kavro_llamada('ugestion', kavro_txt(p_gestion), kavro_txt(p_evento), kavro_txt(p_serie), kavro_txt(p_prestamo),
                          kavro_txt(p_fechagestion), kavro_txt(p_texto), kavro_txt(p_resultado),
                          kavro_txt(p_fechavigencia), kavro_txt(p_vigente), kavro_txt(p_entero14));
    perform kavro_revisa_gestion(p_evento, p_serie, p_prestamo, p_texto, p_resultado);
    update gestion set eventoid = p_evento, serie = p_serie, prestamoid = p_prestamo, fechagestion = p_fechagestion,
                       texto = coalesce(p_texto, ''), resultado = coalesce(p_resultado, ''),
                       fechavigencia = p_fechavigencia, vigente = p_vigente, entero14 = p_entero14
     where gestionid = p_gestion;
    if not found then
        raise exception 'La gestión % no existe', p_gestion;
    end if;
    return p_gestion;
end $$;

-- Demo data. The demo codes (the supervisor hands them to the cashier):
--   RET-1001  withdrawal of María Guadalupe Hernández López (0100001)
--   RET-2001  withdrawal of José Luis Martínez Ramírez (0100002)
--   BON-1001  bonus on loan I01-000001 of María Guadalupe Hernández López
--   RET-0999  withdrawal of 0100001, already used
select kavro_emite_autorizacion('RET-1001', 1, 0, 0, 0, 'Sofía Ibáñez');
select kavro_emite_autorizacion('RET-2001', 2, 0, 0, 0, 'Sofía Ibáñez');
select kavro_emite_autorizacion('BON-1001', 1, 1, 150.00, 80.00, 'Sofía Ibáñez');
select kavro_emite_autorizacion('RET-0999', 1, 0, 0, 0, 'Sofía Ibáñez');
update autorizacion set estatus = 1, usadopor = 'cajero1', usadoel = '2025-11-03 10:15' where motivo = 'RETIRO'
   and clavedigest = kavro_digest_clave('RET-0999');

insert into permiso(serie, modulo, permiso) values
 ('A01', 309, 1), ('A01', 310, 1), ('A01', 311, 1), ('A01', 312, 1), ('A01', 315, 1), ('A01', 1111, 1),
 ('A02', 309, 1), ('A02', 310, 1), ('A02', 311, 0), ('A02', 312, 2), ('A02', 315, 0),
 ('B01', 309, 1), ('B01', 310, 1), ('B01', 311, 1), ('B01', 312, 1), ('B01', 315, 1), ('B01', 1111, 1),
 ('C01', 312, 0);

insert into gestion(tipogestion, eventoid, serie, prestamoid, fechagestion, hora, texto, resultado, fechavigencia, vigente,
                    fecharegistro, usuario) values
 (0, 1, 'A01', 1, '2025-11-28', '10:40', 'LLAMADA PARA RECORDAR EL PAGO DEL 26 DE NOVIEMBRE',
  'LA CLIENTA PROMETE PAGAR EL VIERNES', '2025-12-05', 1, '2025-11-28', 'cajero1'),
 (0, 3, 'B01', 1, '2025-12-05', '12:05', 'VISITA AL NEGOCIO; SE REVISÓ EL ADEUDO CON LA CLIENTA',
  'PAGÓ 1,000.00 Y FIRMA PROMESA POR EL RESTO', '2025-12-19', 1, '2025-12-05', 'cajero3'),
 (0, 2, 'A02', 7, '2025-12-01', '17:30', 'VISITA DOMICILIARIA AL GRUPO SOL NACIENTE',
  'EL GRUPO SE COMPROMETE A PONERSE AL CORRIENTE', '2025-12-08', 1, '2025-12-01', 'cajero2');
