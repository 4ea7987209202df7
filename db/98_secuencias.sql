-- Demo rows are loaded with explicit ids; every sequence that fills a key
-- column is moved past the highest id its table holds, so that the rows the
-- program and the tests add later never meet an id already taken.
do $$
declare
    s record;
    alto bigint;
begin
    for s in select seq.relname as secuencia, tab.relname as tabla, col.attname as columna
               from pg_depend d
               join pg_class seq on seq.oid = d.objid and seq.relkind = 'S'
               join pg_class tab on tab.oid = d.refobjid
               join pg_attribute col on col.attrelid = tab.oid and col.attnum = d.refobjsubid
               join pg_namespace n on n.oid = seq.relnamespace
              where d.deptype in ('a', 'i') and n.nspname = 'public' loop
        execute format('select max(%I)::bigint from public.%I', s.columna, s.tabla) into alto;
        if alto is not null then
            perform setval(format('public.%I', s.secuencia), greatest(alto, (select last_value from pg_sequences
                                                                                where schemaname = 'public'
                                                                                  and sequencename = s.secuencia)));
        end if;
    end loop;
end $$;
