-- Run by the loader as the cluster's superuser after every file of db/: it
-- refuses the load when an object of the back end does not fit the rules the
-- cashiers' safety rests on, naming each one, so a file added later cannot
-- quietly open a hole.
do $$
declare
    faltas text[];
begin
    -- The schemas of the back end: the product, the branches and the tests'.
    create temporary table esquema_revisado on commit drop as
        select n.oid, n.nspname from pg_namespace n
         where n.nspname not in ('pg_catalog', 'information_schema', 'pg_toast', 'dblink')
           and n.nspname not like 'pg_temp%' and n.nspname not like 'pg_toast_temp%';

    -- 1. Everything belongs to the owner role.
    select array_agg(format('%s %s.%s (de %s)', tipo, esquema, nombre, dueno) order by 1) into faltas
      from (select 'tabla' as tipo, s.nspname as esquema, c.relname as nombre, pg_get_userbyid(c.relowner) as dueno
              from pg_class c join esquema_revisado s on s.oid = c.relnamespace
             where c.relkind in ('r', 'v', 'm', 'S', 'p', 'f')
            union all
            select 'función', s.nspname, p.proname, pg_get_userbyid(p.proowner)
              from pg_proc p join esquema_revisado s on s.oid = p.pronamespace
            union all
            select 'esquema', s.nspname, '', pg_get_userbyid(n.nspowner)
              from pg_namespace n join esquema_revisado s on s.oid = n.oid) o
     where dueno <> 'kavro_duenio';
    if faltas is not null then
        raise exception 'Objetos que no son de kavro_duenio: %', array_to_string(faltas, ', ');
    end if;

    -- 2. Every SECURITY DEFINER function pins its search path.
    select array_agg(p.oid::regprocedure::text order by 1) into faltas
      from pg_proc p join esquema_revisado s on s.oid = p.pronamespace
     where p.prosecdef
       and not coalesce('search_path=pg_catalog, public, pg_temp' = any (p.proconfig), false);
    if faltas is not null then
        raise exception 'Funciones SECURITY DEFINER sin search_path = pg_catalog, public, pg_temp: %',
            array_to_string(faltas, ', ');
    end if;

    -- 3. No function is open to PUBLIC (a null ACL is the default, which is).
    select array_agg(p.oid::regprocedure::text order by 1) into faltas
      from pg_proc p join esquema_revisado s on s.oid = p.pronamespace
     where p.proacl is null
        or exists (select 1 from aclexplode(p.proacl) a where a.grantee = 0 and a.privilege_type = 'EXECUTE');
    if faltas is not null then
        raise exception 'Funciones que cualquier usuario puede ejecutar: %', array_to_string(faltas, ', ');
    end if;

    -- 4. No table, view or sequence is granted to PUBLIC or to a cashier.
    select array_agg(format('%s.%s a %s', s.nspname, c.relname,
                            case when a.grantee = 0 then 'PUBLIC' else pg_get_userbyid(a.grantee) end) order by 1)
      into faltas
      from pg_class c join esquema_revisado s on s.oid = c.relnamespace
           cross join lateral aclexplode(c.relacl) a
     where c.relacl is not null
       and (a.grantee = 0 or pg_has_role(a.grantee, 'kavro_cajero', 'MEMBER'));
    if faltas is not null then
        raise exception 'Tablas con derechos directos: %', array_to_string(faltas, ', ');
    end if;

    -- 5. The cashiers make no temporary objects and no schemas.
    if has_database_privilege('kavro_cajero', current_database(), 'TEMPORARY')
       or has_database_privilege('kavro_cajero', current_database(), 'CREATE') then
        raise exception 'Los cajeros pueden crear objetos en la base de datos %', current_database();
    end if;
end $$;
