-- Run by the loader as the cluster's superuser before the files of db/, which
-- it then runs as kavro_duenio. Everything that needs a superuser is here, so
-- every object the files make belongs to that owner role, which can neither
-- log in nor bypass any right.

-- The owner role holds no power beyond its own objects.
alter role kavro_duenio nosuperuser nocreatedb nocreaterole nologin noreplication nobypassrls;
alter role kavro_cajero nosuperuser nocreatedb nocreaterole nologin noreplication nobypassrls;

-- Only the owner and the cashiers may connect, and nobody but
-- the owner makes temporary objects, which could otherwise shadow tables.
alter database :"dbname" owner to kavro_duenio;
revoke all on database :"dbname" from public;
grant connect on database :"dbname" to kavro_cajero;

-- The product schema: cashiers may look functions up in it, nothing more.
alter schema public owner to kavro_duenio;
revoke all on schema public from public;
grant usage on schema public to kavro_cajero;

-- Functions the owner makes are closed to everyone until a file grants them
-- to the cashiers, so a function added later is never open by mistake.
alter default privileges for role kavro_duenio revoke execute on functions from public;
alter default privileges for role kavro_duenio revoke usage on types from public;

-- dblink in a schema of its own: only the owner may use it, and only the
-- calls the synchronisation, the password change and the failure log make.
create schema dblink;
create extension dblink schema dblink;
revoke all on schema dblink from public;
revoke execute on all functions in schema dblink from public;
-- Its two functions that run as the superuser are not needed: none is left.
alter extension dblink drop function dblink.dblink_connect_u(text);
alter extension dblink drop function dblink.dblink_connect_u(text, text);
drop function dblink.dblink_connect_u(text);
drop function dblink.dblink_connect_u(text, text);
grant usage on schema dblink to kavro_duenio;
grant execute on function dblink.dblink_connect(text, text), dblink.dblink_disconnect(text),
    dblink.dblink(text, text), dblink.dblink_exec(text, text), dblink.dblink_get_connections()
    to kavro_duenio;

-- What only the tests use: the call log, the failure table, the functions
-- of the call convention's tests and the supervisor's issuing of codes. The
-- owner writes the call log; no cashier may reach the schema.
create schema kavro_prueba authorization kavro_duenio;
revoke all on schema kavro_prueba from public;

-- Large objects: the cashiers read the photos the owner stored (granted one
-- by one), and make or change none; only the owner's loader stores them.
revoke execute on function lo_creat(integer), lo_create(oid), lo_from_bytea(oid, bytea), lo_import(text),
    lo_import(text, oid), lowrite(integer, bytea), lo_put(oid, bigint, bytea), lo_truncate(integer, integer),
    lo_truncate64(integer, bigint), lo_unlink(oid) from public;
grant execute on function lo_from_bytea(oid, bytea) to kavro_duenio;
