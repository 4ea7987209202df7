-- Last of the files: every column of two decimals in the tables of the back
-- end holds money (or a rate), so each one gets a check that it is a number
-- (never NaN; the column's precision already refuses infinity and rounds to
-- cents). Tables added by any earlier file are covered without help.
do $$
declare
    c record;
begin
    for c in select n.nspname, t.relname, a.attname
               from pg_attribute a join pg_class t on t.oid = a.attrelid
               join pg_namespace n on n.oid = t.relnamespace
              where t.relkind in ('r', 'p') and n.nspname in ('public', 'kavro_prueba')
                and a.attnum > 0 and not a.attisdropped
                and a.atttypid = 'numeric'::regtype
                and information_schema._pg_numeric_scale(a.atttypid, a.atttypmod) = 2
                and not exists (select 1 from pg_constraint k
                                 where k.conrelid = t.oid and k.conname = t.relname || '_' || a.attname || '_importe')
    loop
        execute format('alter table %I.%I add constraint %I check (%I <> ''NaN''::numeric and %I = round(%I, 2))',
                       c.nspname, c.relname, c.relname || '_' || c.attname || '_importe',
                       c.attname, c.attname, c.attname);
    end loop;
end $$;
