-- The frame of the demo institution database: the call log every stored
-- function writes to, and the failure table the tests use to make the n-th
-- call of a function raise. Both live in the schema kavro_prueba, which no
-- cashier can reach; the functions that write them stay in public, callable
-- by the owner's functions only.

create table kavro_prueba.bitacora_llamadas (
    llamadaid  bigserial primary key,
    pid        integer not null default pg_backend_pid(),
    usuario    text not null default session_user,
    funcion    text not null,
    argumentos text[] not null,
    momento    timestamptz not null default clock_timestamp()
);

create function kavro_prueba.kavro_ultima_llamada() returns bigint
language sql stable set search_path = pg_catalog, public, pg_temp as $$
    select coalesce(max(llamadaid), 0) from kavro_prueba.bitacora_llamadas
$$;

-- A row makes the call number n (counted from the row's creation, in the
-- sessions of pid, or in every session when pid is null) of funcion raise
-- mensaje.
create table kavro_prueba.fallas_inyectadas (
    fallaid  serial primary key,
    funcion  text not null,
    n        integer not null default 1,
    pid      integer,
    mensaje  text not null default 'falla inyectada',
    desde    bigint not null default kavro_prueba.kavro_ultima_llamada()
);

-- Every stored function calls this first with its name and its arguments as
-- text. It logs the call, each argument cut to its first 300 characters (a
-- cut one ends in "..."), and raises when a failure row asks for it. It runs
-- with the rights of its caller, the owner's function.
create function kavro_llamada(p_funcion text, variadic p_args text[] default '{}')
returns void language plpgsql set search_path = pg_catalog, public, pg_temp as $$
declare
    f record;
    cuantas integer;
begin
    insert into kavro_prueba.bitacora_llamadas(funcion, argumentos)
    values (p_funcion, (select coalesce(array_agg(case when length(a) > 300 then left(a, 300) || '...' else a end
                                                  order by i), '{}')
                          from unnest(p_args) with ordinality as x(a, i)));
    for f in select * from kavro_prueba.fallas_inyectadas
             where funcion = p_funcion and (pid is null or pid = pg_backend_pid()) loop
        select count(*) into cuantas from kavro_prueba.bitacora_llamadas
         where funcion = p_funcion and llamadaid > f.desde
           and (f.pid is null or pid = f.pid);
        if cuantas = f.n then
            raise exception '%', f.mensaje;
        end if;
    end loop;
    perform kavro_revisa_limites_sesion();
end $$;

-- A cashier's session keeps the limits the server gave its login: a
-- statement and a transaction left idle end after at most the time the
-- server's settings name (parametro 'cajero.statement_timeout' and
-- 'cajero.idle_in_transaction_session_timeout'; scripts/demo-db fills them).
-- PostgreSQL lets every login SET both in its own session, or give its role
-- other defaults (ALTER ROLE ... SET), so every call checks the session it
-- runs in: 0 (no limit) or more than the server's is refused. Logins that
-- are not cashiers (the test admin) are not checked.
create function kavro_revisa_limites_sesion() returns void
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
declare
    nombre text;
    limite text;
    actual text;
begin
    -- A superuser counts as a member of every role: it is no cashier.
    if not pg_has_role(session_user, 'kavro_cajero', 'member')
       or (select r.rolsuper from pg_roles r where r.rolname = session_user) then
        return;
    end if;
    foreach nombre in array array['statement_timeout', 'idle_in_transaction_session_timeout'] loop
        select p.valor into limite from parametro p where p.clave = 'cajero.' || nombre;
        if limite is null then
            raise exception 'Los límites de las sesiones de los cajeros no están configurados en este servidor';
        end if;
        actual := current_setting(nombre);
        if actual::interval <= interval '0' or actual::interval > limite::interval then
            raise exception 'La sesión no respeta los límites de su usuario: % vale % y debe ser de más de 0 a %; vuelva a conectarse sin cambiarlo',
                nombre, actual, limite;
        end if;
    end loop;
end $$;

-- For the tests that register on a day of their own: a row here stands for
-- the server's date (kavro_fecha_servidor) while the test runs.
create table kavro_prueba.fecha_servidor (
    fecha date not null
);

-- The server's date: that of the server's time zone, taken when the back end
-- was loaded, whatever zone the session sets (or the tests' day above). It
-- is the clock's date when the statement runs, not the date the database
-- transaction started: a transaction kept open across midnight registers on
-- the new day.
create function kavro_fecha_servidor() returns date
language sql volatile set search_path = pg_catalog, public, pg_temp set timezone from current as $$
    select coalesce((select max(fecha) from kavro_prueba.fecha_servidor), clock_timestamp()::date)
$$;

-- Arguments that arrive as NULL are logged as the text NULL.
create function kavro_txt(anyelement) returns text language sql immutable as $$
    select coalesce($1::text, 'NULL')
$$;

-- For the tests of the transaction helpers: a row whose check is deferred to
-- COMMIT, so that the server refuses the COMMIT itself.
create table kavro_prueba.prueba_diferida (
    pruebaid integer primary key,
    padreid  integer references kavro_prueba.prueba_diferida(pruebaid) deferrable initially deferred
);
create function kavro_prueba.iprueba_diferida(p_id integer, p_padre integer) returns integer
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('iprueba_diferida', kavro_txt(p_id), kavro_txt(p_padre));
    insert into kavro_prueba.prueba_diferida values (p_id, p_padre);
    return p_id;
end $$;

-- Echo of a text, for the tests of the parameters: returns what arrived and
-- its length in characters.
create function kavro_prueba.feco(p text) returns table(texto text, largo integer)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('feco', kavro_txt(p));
    return query select p, length(p);
end $$;

-- Raises the given text, for the tests of the error path.
create function kavro_prueba.ffalla(p text) returns integer
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('ffalla', kavro_txt(p));
    raise exception '%', p;
end $$;

-- For the tests that check a refused call changed nothing: one digest per
-- table of the back end, over all its rows. The call log, the failed code
-- look-ups and the codes' look-ups are left out: every call writes them.
create function kavro_prueba.huellas() returns table(tabla text, huella text)
language plpgsql set search_path = pg_catalog, public, pg_temp as $$
declare
    t record;
begin
    for t in select n.nspname, c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace
              where c.relkind = 'r' and n.nspname in ('public', 'kavro_prueba')
                and c.relname not in ('bitacora_llamadas', 'intento_clave', 'autorizacion_presentada')
              order by 1, 2 loop
        return query execute format(
            'select %L::text, md5(coalesce(string_agg(x::text, chr(10) order by x::text), '''')) from %I.%I x',
            t.nspname || '.' || t.relname, t.nspname, t.relname);
    end loop;
end $$;
