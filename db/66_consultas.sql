-- The balance queries and the movement analytics: a client's savings
-- balances and loan balances on a day, the movements of one savings contract
-- with its running balance and the subtotal of every month, and the payments
-- of one loan with its capital balance. Everything is computed from the
-- contracts, loans, movements and payments the writers keep, so what is
-- registered at the counter shows in the next query.

-- A day given as "dd/mm/yyyy" text, read with its own pattern (never through
-- the session's DateStyle). Anything else is refused.
create function kavro_fecha_dma(p text) returns date
language plpgsql immutable set search_path = pg_catalog, public, pg_temp as $$
declare
    d date;
begin
    if p is null or p !~ '^[0-9]{2}/[0-9]{2}/[0-9]{4}$' then
        raise exception 'La fecha "%" no es válida: se espera día/mes/año', kavro_corto(p);
    end if;
    begin
        d := to_date(p, 'DD/MM/YYYY');
    exception when others then
        raise exception 'La fecha "%" no es válida: se espera día/mes/año', p;
    end;
    return kavro_revisa_dia(d, 'la consulta');
end $$;
revoke execute on function kavro_fecha_dma(text) from public;

create function kavro_cliente_existe(p_cliente integer) returns void
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
begin
    if p_cliente is null or not exists (select 1 from cliente c where c.clienteid = p_cliente) then
        raise exception 'El cliente % no existe', coalesce(p_cliente::text, 'NULL');
    end if;
end $$;
revoke execute on function kavro_cliente_existe(integer) from public;

-- The savings balances of a client at the end of the given day: one row per
-- contract that is not closed, with the contract id the analytic receives,
-- the product code, the product and contract number, and the balance less
-- what was moved after that day.
create function sconsultasaldo(p_cliente integer, p_fecha text)
returns table(contratoid integer, tp varchar, descripcion text, saldo numeric)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    dia date;
begin
    perform kavro_llamada('sconsultasaldo', kavro_txt(p_cliente), kavro_txt(p_fecha));
    perform kavro_revisa_modulo(310, 'la consulta de haberes');
    perform kavro_cliente_existe(p_cliente);
    dia := kavro_fecha_dma(p_fecha);
    return query
        select c.contratoid, c.productopid,
               (coalesce(p.nombre, c.productopid) || ' ' || kavro_texto_numero(c.numero))::text,
               c.saldo - coalesce((select sum(case when m.tipomovimiento = 'R' then -m.importe
                                                   else m.importe + m.monto end)
                                     from movimiento m
                                    where m.contratoid = c.contratoid and m.cancelado = '0' and m.fecha > dia), 0)
          from contrato c left join productop p on p.productopid = c.productopid
         where c.clienteid = p_cliente and c.estatuscontratoid <> 9 and c.fechaapertura <= dia
         order by c.productopid, c.numero;
end $$;
revoke execute on function sconsultasaldo(integer, text) from public;
grant execute on function sconsultasaldo(integer, text) to kavro_cajero;

-- The loan balances of a client on the given day: one row per current loan,
-- with its delivery and due dates, its product, the capital balance, and the
-- interest, late interest and VAT a payment on that day would owe (zero when
-- the calculation refuses the day), and the total that settles the loan.
create function sconsultasaldoprestamos(p_cliente integer, p_fecha text)
returns table(prestamoid integer, referencia varchar, entrega text, vencimiento text, tp varchar, descripcion varchar,
              capital numeric, interes numeric, moratorio numeric, iva numeric, total numeric)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    dia date;
    p record;
    calculo record;
begin
    perform kavro_llamada('sconsultasaldoprestamos', kavro_txt(p_cliente), kavro_txt(p_fecha));
    perform kavro_revisa_modulo(309, 'la consulta de préstamos');
    perform kavro_cliente_existe(p_cliente);
    dia := kavro_fecha_dma(p_fecha);
    for p in select x.*, coalesce(a.nombre, '')::varchar as producto
               from prestamo x left join productoa a on a.productoaid = x.productoaid
              where x.clienteid = p_cliente and x.estatusprestamoid = 2 and x.saldocapital > 0
              order by x.prestamoid loop
        calculo := null;
        begin
            select c.interes, c.moratorio, c.iva into calculo from scalculoabono(p.prestamoid, dia) c;
        exception when others then
            calculo := null;
        end;
        prestamoid := p.prestamoid;
        referencia := p.referencia;
        entrega := coalesce(to_char(p.fechadispersion, 'YYYY-MM-DD'), '');
        vencimiento := to_char(p.fechavencimiento, 'YYYY-MM-DD');
        tp := p.productoaid;
        descripcion := p.producto;
        capital := p.saldocapital;
        interes := coalesce(calculo.interes, 0);
        moratorio := coalesce(calculo.moratorio, 0);
        iva := coalesce(calculo.iva, 0);
        total := capital + interes + moratorio + iva;
        return next;
    end loop;
end $$;
revoke execute on function sconsultasaldoprestamos(integer, text) from public;
grant execute on function sconsultasaldoprestamos(integer, text) to kavro_cajero;

-- The movements of one savings contract of a client, oldest first, with the
-- balance after each one. The balance the contract had before its first
-- registered movement opens the list as "SALDO ANTERIOR" (when it is not
-- zero), and every month closes with a "SUB-TOTAL" row of its deposits,
-- withdrawals and closing balance. Cancelled movements do not count.
-- Dates come as year-month-day text; the subtotal rows have none.
create function sconsultasaldod(p_cliente integer, p_tp text, p_contrato integer)
returns table(fecha text, serie text, folio text, deposito numeric, retiro numeric, saldo numeric, concepto text)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    c contrato;
    apertura numeric;
    meses constant text[] := array['ENERO', 'FEBRERO', 'MARZO', 'ABRIL', 'MAYO', 'JUNIO', 'JULIO', 'AGOSTO',
                                   'SEPTIEMBRE', 'OCTUBRE', 'NOVIEMBRE', 'DICIEMBRE'];
begin
    perform kavro_llamada('sconsultasaldod', kavro_txt(p_cliente), kavro_txt(p_tp), kavro_txt(p_contrato));
    perform kavro_revisa_modulo(310, 'la consulta de haberes');
    perform kavro_cliente_existe(p_cliente);
    select * into c from contrato x where x.contratoid = p_contrato;
    if not found then
        raise exception 'El contrato % no existe', coalesce(p_contrato::text, 'NULL');
    end if;
    if c.clienteid <> p_cliente then
        raise exception 'El contrato % no pertenece al cliente', c.numero;
    end if;
    if c.productopid is distinct from p_tp then
        raise exception 'El contrato % no es del producto %', c.numero, kavro_corto(p_tp);
    end if;
    select c.saldo - coalesce(sum(case when m.tipomovimiento = 'R' then -m.importe else m.importe + m.monto end), 0)
      into apertura
      from movimiento m where m.contratoid = p_contrato and m.cancelado = '0';
    return query
    with base as (
        select m.movimientoid, m.fecha as dia, date_trunc('month', m.fecha)::date as mes, m.serie::text as serie,
               m.folio::text as folio,
               case when m.tipomovimiento = 'R' then 0::numeric else m.importe + m.monto end as deposito,
               case when m.tipomovimiento = 'R' then m.importe else 0::numeric end as retiro,
               coalesce(nullif(m.concepto, ''),
                        case m.tipomovimiento when 'R' then 'RETIRO' when 'I' then 'INVERSION'
                                              when 'M' then 'DISPERSION DE CREDITO' else 'DEPOSITO' end)::text
                   as concepto
          from movimiento m
         where m.contratoid = p_contrato and m.cancelado = '0'
    ), corrido as (
        select b.*, apertura + sum(b.deposito - b.retiro) over (order by b.dia, b.movimientoid) as saldo
          from base b
    ), filas as (
        select '-infinity'::date as mes, 0 as clase, null::date as dia, 0 as movimientoid,
               to_char(c.fechaapertura, 'YYYY-MM-DD') as fecha, ''::text as serie, ''::text as folio,
               0::numeric as deposito, 0::numeric as retiro, apertura as saldo, 'SALDO ANTERIOR'::text as concepto
         where apertura <> 0
        union all
        select k.mes, 1, k.dia, k.movimientoid, to_char(k.dia, 'YYYY-MM-DD'), k.serie, k.folio, k.deposito,
               k.retiro, k.saldo, k.concepto
          from corrido k
        union all
        select k.mes, 2, null, 0, '', 'SUB-TOTAL', '', sum(k.deposito), sum(k.retiro),
               (array_agg(k.saldo order by k.dia desc, k.movimientoid desc))[1],
               meses[extract(month from k.mes)::integer] || ' ' || extract(year from k.mes)::integer
          from corrido k
         group by k.mes
    )
    select f.fecha, f.serie, f.folio, f.deposito, f.retiro, f.saldo, f.concepto
      from filas f
     order by f.mes, f.clase, f.dia, f.movimientoid;
end $$;
revoke execute on function sconsultasaldod(integer, text, integer) from public;
grant execute on function sconsultasaldod(integer, text, integer) to kavro_cajero;

-- The payments of one loan, oldest first, with the capital balance after
-- each one. The capital the loan owed before its first registered payment
-- opens the list (folio "INICIAL", on the day it was delivered), and a
-- "TOTAL" row closes it with the sums paid and the balance left. Cancelled
-- payments do not count.
create function sconsultasaldoprestamosd(p_prestamo integer)
returns table(fecha text, serie text, folio text, capital numeric, interes numeric, moratorio numeric, iva numeric,
              total numeric, saldo numeric)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    p prestamo;
    inicial numeric;
begin
    perform kavro_llamada('sconsultasaldoprestamosd', kavro_txt(p_prestamo));
    perform kavro_revisa_modulo(309, 'la consulta de préstamos');
    select * into p from prestamo x where x.prestamoid = p_prestamo;
    if not found then
        raise exception 'El préstamo % no existe', coalesce(p_prestamo::text, 'NULL');
    end if;
    select p.saldocapital + coalesce(sum(a.capital), 0) into inicial
      from abono a where a.prestamoid = p_prestamo and a.cancelado = '0';
    return query
    with pagos as (
        select a.abonoid, a.fecha as dia, a.serie::text as serie, a.folio::text as folio, a.capital, a.interes,
               a.moratorio, a.iva, a.total,
               inicial - sum(a.capital) over (order by a.fecha, a.abonoid) as saldo
          from abono a
         where a.prestamoid = p_prestamo and a.cancelado = '0'
    ), filas as (
        select 0 as clase, null::date as dia, 0 as abonoid, coalesce(to_char(p.fechadispersion, 'YYYY-MM-DD'), '') as fecha,
               ''::text as serie, 'INICIAL'::text as folio, 0::numeric as capital, 0::numeric as interes,
               0::numeric as moratorio, 0::numeric as iva, 0::numeric as total, inicial as saldo
        union all
        select 1, x.dia, x.abonoid, to_char(x.dia, 'YYYY-MM-DD'), x.serie, x.folio, x.capital, x.interes, x.moratorio,
               x.iva, x.total, x.saldo
          from pagos x
        union all
        select 2, null, 0, '', 'TOTAL', '', coalesce(sum(x.capital), 0), coalesce(sum(x.interes), 0),
               coalesce(sum(x.moratorio), 0), coalesce(sum(x.iva), 0), coalesce(sum(x.total), 0), p.saldocapital
          from pagos x
    )
    select f.fecha, f.serie, f.folio, f.capital, f.interes, f.moratorio, f.iva, f.total, f.saldo
      from filas f
     order by f.clase, f.dia, f.abonoid;
end $$;
revoke execute on function sconsultasaldoprestamosd(integer) from public;
grant execute on function sconsultasaldoprestamosd(integer) to kavro_cajero;

-- Demo data: three clients of branch 1, two with photos of different sizes
-- (640 x 480 and 300 x 400) and one without; a savings account with three
-- months of movements, a programmed savings account with only its opening
-- balance, and a current loan with three payments.
insert into cliente(clienteid, sucursalid, sexo, fechanacimiento, clave, nombre, paterno, materno, telefono, fechaalta,
                    calle, colonia, ciudad) values
 (700, 1, 'M', '1980-02-11', '01000700', 'Óscar', 'Villalobos', 'Méndez', '9511700700', '2026-09-01',
  'Calle Abasolo 700', 'Centro', 'Oaxaca de Juárez'),
 (701, 1, 'F', '1991-06-23', '01000701', 'Irene', 'Santos', 'Quiroz', '9511701701', '2026-10-15',
  'Calle Hidalgo 12', 'Centro', 'Oaxaca de Juárez'),
 (702, 1, 'M', '1977-09-30', '01000702', 'Tomás', 'Luna', 'Aguilar', '9511702702', '2026-11-02',
  'Av. Juárez 45', 'Reforma', 'Oaxaca de Juárez');

do $$
declare
    o oid;
begin
    o := lo_from_bytea(0, decode(
    'ffd8ffe000104a46494600010100000100010000ffdb004300140e0f120f0d14121012171514181e32211e1c1c1e3d2c2e243249404c4b474046'
    '45505a736250556d5645466488656d777b8182814e608d978c7d96737e817cffdb0043011517171e1a1e3b21213b7c5346537c7c7c7c7c7c7c7c'
    '7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7cffc000110801e0028003012200021101'
    '031101ffc4001b00010100030101010000000000000000000001040506030207ffc4004510010001030203040705040805040300000001020304'
    '051112213106415161131422718191a11532b1c1d1233552b22533428292a2f0f116244362e1347274c25373b3ffc40019010101010101010000'
    '0000000000000000000102030405ffc40023110101000203010100020203000000000000010211031221311341510432225261ffda000c030100'
    '02110311003f00c5147d87cf41404140414041404140414041404140414041404140414041404140414041404140414041404140414041404140'
    '41404140414041404140414041404140414041404140414041404140414041405011400000000000000000000000000000000000000000000000'
    '00000000000000000000000000000000000000000000000000000000000000000000014519541404140414041404140414041404140414041404'
    '14041404140414041404140414041404140414041404140414041404140414041404140414041404140414041404140414041404140414041400'
    '51954140414041404140414041404140414041404140414041404140414041404140414041404140414041404140414041404140414041404140'
    '41404140414041404140414041404140414041404140501000000000000000000000000000000000000000000000000000000000000000000000'
    '00000000000000000000000000000000000000000000000005146550501050105010501050105010501050105010501050105010501050105010'
    '50105785fccc7c7e576ed313e11ce7e496ebeaeb6f61ac9d63d2d716f171ae5dae7a477fca37645bc3ed0e5d3bdac29b51bf5aa2289f9552c5e5'
    'c63738f2acb1f31d96d76eed37332cd1e31172a898f943da9ec76a131edead313e5c53f9b1fbcfe97f2af31eb5763b3f6f675699f7c551f9bc27'
    'b29addb999b79f66a8eee2b9573f9c1fbcfe8fcabe8635cd3bb478b15555e2c5ea63be9e1ab7f7444eec59d56ee3d7e8f3712e59abc262627e52'
    'd4e5c6a5e3c9b318f633f1afed145d88abc2ae52c974965f8c59a414544140414041404140414041404140414041404140414041404140414041'
    '4041405019500000000000000000000000000000000000000000001e77efdbc7b735ddaa298fc4d8f460e5ea9631b7a627d25c8fecd33d3df2f8'
    'c5b3a8f682ecdbc3a26ce344ed5dc9e51f19ef9f28759a4766b074b8a6be1f4f911ff56b8e93e51ddf8f9b865cbfd3ae3c7fdb98c5d275ad636a'
    'a63d531e7beade9de3ddd67f06f703b19a7636d564cd7955ff00dd3c34efee8fce65d18e36dbf5d6493e3cac63d8c6a3831ecdbb547f0d14c531'
    'f47a8228000000f8bb6addeb736ef5ba6e513d69ae22627e0fb01a1cfec8e9797bd56edd58d727bed4f2f94f2f96cd065767f59d277ab16bf5cb'
    '11dd4c73dbff006fe92ef4596cf8966df9d636ad6ae55c17e26cdc8e53c5d37fc9b0eae8b55d070755a666fdae1bbdd768e5547ebf171f9ba76a'
    '5d9d9e29ff0099c2fe38e91eff00e1fc1db1e5ff00b39e5c7fd33c7862e5dacba38ad55ce3ad33d61eeef2edcb5a001000000000000000000000'
    '00000000000000000000014511505010501050105010501050105010501050105010501050105010562e7e6d185678a79d73f769f14b74b26d33'
    'b36de1dbdeaf6ab9fbb4f8bd345ecedfd5eba737569aa8b13ce8b5d26b8fca3eb3f564f673b3d564d71a9eab4f14d5ed5ab5547ca663f08760f3'
    '679dc9db1c74f8b56add8b54dab345345ba636a69a636887d830d80000000000000000009553155334d5113131b4c4f7a80e3b5cecb578f5559d'
    'a2f1535473aac53ffd7f4f9783034fd429cb8e0ae382f53d69f1f73f40733da5ece7ad6f9da747065d3ed554d3cbd27fe7f16f1cee2ce58cac21'
    '85a6e7c6551345cf66fd1f7a9f1f3673d32ee6e3859a414544140414041404140414041404140414041404140414041404140051954140414041'
    '40414041404140414041404140414041404140414079645fa31acd576e4fb34fd7c9f1d9ad1ead5f2a753cfa77b14d5fb3b73d2a98fca3eb3f16'
    '25ac7afb41ac53896e6631ad73b95c7877cfe50fd06cdaa2c5aa2d5aa628b7444534d31dd0e19e5bba76c31d7afb01cdb0000000000000000000'
    '00000000721dacd0eab75ceaf811c3728f6af534f7ff00ddfaff00bb13072e9ccc78b94f2aba554f84bb998898da63789701ac60cf67b588bb6a'
    '27d4b23a47753e31f0eef26f0cb558cb1dc67044c5511313bc4f389857a1c5050105010501050105010501050105010501050105010501050140'
    '654000000000000000000000000000000000000606af97ead89314ced72e7b34f978cb3d81a5637db3da689aa38b1f17da9f09da797ce7e90ce5'
    '751ac66eba6ecbe931a5e994f1d3b645edabb9e31e14fc3f1ddb907076000000000000000000000000000000181ace9b46aba75dc6af68aa638a'
    'dd53fd9aa3a4ff00aee96780fcef46bf5c53730efc4d376c4cc6d3d76df9c7c25b463f6af1a74dd6ac6a36a36b77f95cdbc6394fce3eb12c8898'
    '988989de25db0bb8e394d5006d900000000000000000000000000000000000051445414041404140414041404140414041404140414041404140'
    '6367dff56c3bb763ac46d4fbe794369d89c1f56d1e722a8dabc9ab8ba73e18e51f9cfc5ceebd355cf57c5b71bd776be51e7d23f17e818d629c6c'
    '6b562dfdcb544511ee88d9cb3beba613c7a80c36000000000000000000000000000000000d4f69f07d7f44c8a2237b96e3d2d1cb7e71fac6f1f1'
    '72fa2dff004f81444fdeb7ec4fe5f477cfcef06d7a86b59d83b4c534d53c3bcf744f2fa4b58dd56729e36a28ece4828082808280828082808280'
    '828082808280828082808280a032a000000000000000000000000000000000000d6e351197db0c4b5313316b6aa7df113547e4efdc4765bf6dda'
    'bccae63ee5baa23e134c3b772bf5d67c00450000000000000000000000000000000001c3768e88c5ed758bb113fb7a2999f7f3a7f28772e37b79'
    'fb2c8d36fc47389ab79f74d331f9907a80ece2000000000000000000000000000000000000a28820a020a020a020a020a020a020a020a020a020'
    'a020a020a03c7b1b4ff4ceab577c55b7f9a7f4762e3fb1b3fd31ab53e356ff00e69760e4ec000000000000000000000000000000000000394edf'
    'd3be9f8b577c5d98fa7fe1d5b94edfcff4762d3e37b7fa4820a3ab8a0a020a020a020a020a020a020a020a020a020a020a020a0028caa0a020a0'
    '20a020a020a020a020a020a020a020a020a020a030fb2bbdaed4e75b99e55dbaa7fcd13f9bb6707875faa76cf1eb9ab6a6f46d3e7bd334c47ce2'
    '1de30e900050000000000000000000000000000000001c776f666e5cd3acd33f7a6be5fe188fcdd8b88ed357eb3dabc4b14d5bc59a29de3c2779'
    'abf0d819828db920a020a020a020a020a020a020a020a020a020a020a020a0280ca80000000000000000000000000000000000034baf7163dec4'
    'cdb711c56abebe713bc7e12fd02cdda2fd9a2edb9de8ae98aa99f189e70e3b55c7f59d3eed111bd511c54fbe39b6dd8dcef5bd128b754ef731e6'
    '6dcefe1d63e93b7c11b8df0028000000000000000000000000000000000fcfb16efda1da3cecd898aa88998a663c3a53f48761afe77d9fa364df'
    '89dabe1e1a36ebc53ca3e5d7e0e5340c7f43a7c5731ed5d9e2f8777faf312fc6cc05600000000000000000000000000000000000014519541404'
    '140414041404140414041404140414041404140414046b341bff0063f696bc5aa786c6572a7c37fecfd778f8b68d56bd8937b16322def176c7b5'
    'bc75dbbff5558ef06b3b3faa46aba65bbf331e969f62ec78551faf56cc68000000000000000000000000000000062ea59d6f4ec1bd9577eedba7'
    '788fe29ee8f98395ed8e54e76a58ba559ab9513c5736ee99fd2379f8b2e8a29b74534511b534c6d11e10d46896ae645dbfa964cef72f553b4fc7'
    '9cfe5f06e466a0a2220a020a020a020a020a020a020a020a020a020a020a020a02808a00000000000000000000000000000000000026dbf5501a'
    '5c1c99ecd6b7bd5bfa8e4f2abbf68f1f84cfca5dfd354554c554cc4c4c6f131dee473f0e8cec6aacd7ca7ad357f0cf8a765759ab16efd8fa8d5c'
    '35d33c366aaa7fcbbfe1f2f059563b0015400000000000000000000000000070bda1ceab5dd5a8d3b16aff0096b156f5d51df31ca67e1d23deda'
    '76af5d9c5a3ecfc2aa672ef72aa69eb444fe73febb983a4e9f1818db4ed376be75cfe49465dbb74dab74dba236a698da23c9f608c80000000000'
    '000000000000000000000000000028a32a82808280828082808280828082808280828082808280828082808d76ada64675b8aeded4e451f76af1'
    'f296c8363e7b35da29c998d3f519e0cca3d9a6aab97a4f2f7fe2e99c4ea9a5539b4fa4b73e8f229fbb578fbd91a1f6a2bb35fa8eb7336eed3ca9'
    'bd577ffeefd7fddb976aeb8489898de2778955000000000000000000000068bb47da0b7a55af43636b9995c7b34f5e0f39fd18daff006a29c59a'
    'b0f4cdaf65ccf0cd54c714513f9cf97fb357a669555bb93979d54ddcaae78bda9df867f394b742693a6d76ebab333666bcab9333ed739a77fcdb'
    '6518da20a020a020a020a020a020a020a020a020a020a020a020a020a020a00288a8280828082808280828082808280828082808280828082808'
    '28082808c5cfd3ec67dbe1bd4ed547ddae3ac32c3634b87a96a7d9baa2dde89cac1df973fbb1e53ddeee9f8baed3358c2d56df162dd89aa237aa'
    'dd5caaa7df1fea1aaaa98aa99a6a88989e5313ded3e56834fa4f4fa7ddab1af44ef1b4cc46fe53d61a997f63bc1c4e3f69b55d2a62deab8feb16'
    'a3945c8e53f38e53f8ba0c0ed26979fb45bc9a6d573fd8bbec4fbbc27e12d8db075000000000001aecfd774dd3f78c8caa38e397051ed55bfba3'
    'a7c5ce6576b73b3ea9b3a3e2554474f495c6f31f947c7707559fa8e2e9d67d2e5dea6dd3dd13d6af7477b8fced7b50d76bab1b4cb7563e374aab'
    '99daa9f7cc74f743cece877322f7ac6ab9155fb93d69e299f9cfe8dcdbb745aa228b74c514c748a6368866e430b4dd2ac69f4ef4fb776639d73f'
    '978339463620a020a020a020a020a020a020a020a020a020a020a020a020a020a020a028a32a8280828082808280828082808280828082808280'
    '828082808280828082808280f9988aa262622627ac4b5b93a160e46f316e6cd5e36e76fa746d0363456f4cd534fdbeced46a8a639f04ccd31f2e'
    '712c8a75ded26253b5ec5b791cfef706f3fe49fc9b51aef46be7b6f7aced193a55544f7cfa49a7e934bda9edde24c7b7897e27ca625942f7462d'
    '5dbbc3dbd9c4bf3ef988fcde5ff1cd772669b1a5d55cf77ed77fa452cf0ee3555f687b4395c54e3e15163c26689898ff0014edf4785cc2d6b51d'
    'fd7f509a68aa39d14d5cbfc31b4378277aad4e3767f0ac6d3722abd57fdf3cbe50d9d14536e98a6dd34d34c748a636887d8cef620a020a020a02'
    '0a020a020a020a020a020a020a020a020a020a020a020a020a020a0028caa0a020a020a020a020a020a020a020a020a020a020a020a020a020a0'
    '20a020a020a020a020a020a020a020a020a020a020a020a020a020a020a020a020a020a020a020a020a020a020a020a020a0280c800000000000'
    '0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000a288a82808'
    '28082808280828082808280828082808280828082808280828082808280828082808280828082808280828082808280828082808280828082808'
    '280828082808280828082808280828082800a32a8280828082808280828082808280828082808280828082808280828082808280828082808280'
    '82808280828082808280828082808280828082808280828082808280828082808280828082808280a288a8280828082808280828082808280828'
    '08280828082808280828082bcb2722d62d9aaf5fae28a29eb320f41a3a357d4b3b7ab4cd3a6ab513fd65de513f1de23ea5cd5355c0dabd4f4eda'
    'ccff00d4b5ce23e3bcc7d61d3f3c9371bc1e58d936b2ec537ac571551577bd9cd5056973b5e9b19572c62e2d593e8699aae554ccfb3b75e913ca'
    '3c571972f21f1b918da765fafe15bc9e0e0e3dfd9df7db6998fc99172ba6d5baabb954534531bcccf4884f97428d27db3999d72aa348c1aaf534'
    'cf3bb5c6d4fe5b7c652bd4758c3a7d2e769b4d5623ad56677e1f7cc4cba7e7926e37831f0736ce7d88bd8f56f1d2627ad33e12c973be2a0a020a'
    '020ad2e76bd3632ae58c5c5ab27d0d3355caa999f676ebd2279478ae32e5e43e37231b4ecbf5fc2b793c1c1c7bfb3befb6d331f93d722fdac6b3'
    '55ebd5c516e98de6653dde87a0d1d1abea19f54fd95a75572dc4ff005973a7e511f35af3b5cc5a7d2e56994d7663acd99df6f7cc4cba7e7926e3'
    '763134ed4b1f51b535d8aa77a7ef51575a59733111bcced10e7773caa0d2ddd6eee45fab1f48c4ab2aba7ad7b7b31ff8f39d92accd7b1e99b97f'
    '4db772d53f7a2d4ef31f299dbe4e938f2a9b8dd8c3d3753b1a95a9aecccc554fdea2aeb0cd73bb9e554140414041404140414041404140414041'
    '4041404140051954140414041404140414041404140414041404140414041404140473b97346a9abdea722aabecfd3e89aeec533f7a63bbdf33c'
    'be12e8a6768999e90e3e8b934f65736fcf3b997994dbae7dd1c7f8bbf04dddb193331706eebf4fad66dcaad6346f4d8b16b68a69a63972ee88ee'
    'e85fb173b3776ddfc7b95dec2b95705eb1739c5513e31d3a6fcde98dae536ecdac5d3f0af664daa22999a6263bbaf28995bdaddaae3d06ada6de'
    'b1457dd5c4cfc79c47d1bdf26f7af0f34f8d26ee3e26bd9189877a2e61de8e2b5b4efb4f5dbf18f843a26160e169d1c193876ad738f66ba79b23'
    '2f26de1e3577ef4ed4511bfbfc9c73cbb65e3526a3075cd4a70ac45ab1bd5957bd9b74c46f31e7fa3174aab0ec68babe1db9aabcca6c5755fb9b'
    '7b354ed31b44f7c44fcf9cb535dfbf72e7ae554cce6e5fb38d444ff57474e2fca3e33e0c9d2b1bd52ad6ec4cef3460d5133e7b46ef4e18cc66bf'
    '973b76dbf673f7263ff7bf9a58dadfa4cfd430f49b554d3e9aae2b931e1ff88899f84327b37fb931ff00bdfcd2c4b17787b49aa64f59c5c3aeba'
    '3ca6298fd65c709be4ad5f8f1f43f6d65dcc4c7ae6c695893c14516ffb73e3e733ce779fcd72b4cbba15319fa65fb9fb398f49457ce2aa7cf6db'
    '7865f65ad451a4535475b95d554fe1f9369956a2f62deb53d2ba269f9c1972d99931f1a0a6ab581abe26562470616a5444f0474a2ae931f09dbe'
    '72e8dc7dcae6e76431ae74af1b366dd33e1134f17e2f5d7b028b79f6f36f7a4ab12f4c7a4e098e2a79776fe4df26132ca24ba8eac68348bf3a6e'
    '74e997ee45766e7b78d763a5513ce36f7fe3bbef5ccab9937e8d270e63d25de776adf68a29ebcfe1ce7cbdee3f9dedd5adf9b6f0723a469b6727'
    '57aaee2557670f1ea898b95f29ae63fd6fee75397936f0f1abbf7a76a288dfdfe499e3d6ea2cbb60eb9a94e1588b5637ab2af7b36e988de63cff'
    '00462e95561d8d1757c3b73557994d8aeabf736f66a9da63689ef889f9f396a6bbf7ee5cf5caa999cdcbf671a889feae8e9c5f947c67c193a563'
    '7aa55add899de68c1aa267cf68ddeac3198cd7f2e76edb7ece7ee4c7fef7f34b1b53b73a9ebf81a65556d667f695eddfd667e913f364f66ff726'
    '3ff7bf9a58daa575699aee1eab344d76698e0af6eb1d63f09fa38e1afd2b77fd58f45aafb45957b7bb559d3b1eae0b366ded11b776df8efe665e'
    '8f5e8f6a73b4bcabd45cb51bd513313bc7cbe92f8c4cda744bf7bd8aaf69f7eae3b37adc72f773efee98eb1b3d33f5b8d4ac5787a6d8bb72e5d8'
    'da6663688a7bff00de5bbdfbf9f199ad17ee5bb3a9697aae2d34dba3508e1bb6e9e9156f1157d663e30caed1dfb9162ce163ff005b975f0479c7'
    '87c6663eac1dade665e97a761cc5db5a7c4d576f53f76aaa6626adbcb78e53dfbb3ab88bddb4d3edd5ce9a289ab6f0988aa77fa42e525e484f8c'
    '5bd8f37b32342c0b936b0f1a37c8b94f5bb5f7ccf8f3e5b79792e4e833a75a9cbd3322f517ecc717398e711d7a47fbbd7b313e9fd7b32afbd7af'
    '73fc7ffb37db39e7c9665e2cc7c72d7f229a27075ec7a62dc5eaa6d65d1474e3efe5e71cdd4758e4e4ecd111d9ed6b166378c5c8a2ba7df3570c'
    'fd21d1e995cdcd3716b99de66d53bcf9ecbcd3e531648a3ceda0a020a020a020a020a020a020a020a020a020a0280ca800000000000000000000'
    '0000000000000000003cf23ff4f776fe09fc1cee1e2e3dfec55caf22ed56e8b393373d98de6a9da236f8efd5d2d54f153313d263671d6e6b8eca'
    '66e3472af1f329aaec794c70fe30f57f8f7eb9e6ccd3f0351cec5a6ba72eac0c598fd9dab5bc6f1e33b4c6fef9de65f79139fa3453eb97a752d3'
    'ae4c5376ddd8df6f76fbede53bb7b855515e158aad6dc136e9e1f28d983da4aa9a744bf1577f0c479cf14333972b9e97acd30f0e98d235df53b3'
    '5f1e16651176c4efbed131bc7e131f2626a79b6f53caae6babfa3b0f9d7313fd6d5dd11efe711e5bcbd3508aababb3d669e77a31e9aa623af0f7'
    '7d225adc5cad3becc8c3cfb795c745eaae44d99a63ac446d3bfb9dfa4efb637e69bbd030abbb72ad4f2a9a62e5c8dad5311b4514edb46d1dd1b7'
    '28f2f7bc6d7ef0ed0fff0012bfc21aadf40fe1d4ff00c56ff46e3419d1bd5f53f434e6edeab57a4f4934efc1dfc3b77f4eab30b32b95a6fcd337'
    'b37fb931ff00bdfcd2c0b3cb52ed0d33d670ee4fc36868b33ecc9b74c69f4e67a69aa37f4d34cc6de5b77efb3a1b36f87b537f1eef4cfc49b71e'
    '5bd3fad32c638f5cf7fdadbb8caecd7ee4c7f7d5fcd2da55f767dcd2f652ef169d5d8ab95766e4c4d33d62279fe3bb65a8df8c6d3f22eccc470d'
    'b9db7f1eefabcd9cff009d8e93e395a2623b17737efcf888ff00043aaab1ede4e0458bd4f1515d11131f073176d70f66b4cc4a636b9999355de7'
    'e5ec47e30ebabaa8b56e6baea8a68a237999e9110edcf7e318392f55bb33568f7aadb26cccdcc2b9d38b7e734efe7d63c261f3563e4daaeac1e7'
    '3a9664ef9156f1fb3a3af0ef1e3d67cb687dddcef58caab58bf4fec31eae0c5b7333edd71ce37f28eb3f087d579b557728d771a88a6b8aa2de6d'
    '9a7a44cf4abdd3b7c263bdda6faffeb3e6dd261625bc1c5a2c5a8f6698eb3d667be5ce6a79b6f53caae6babfa3b0f9d7313fd6d5dd11efe711e5'
    'bcba58bb464e1fa5b33c545ca266998efe4e33172b4efb3230f3ede571d17aab91366698eb111b4efee70e19bb6d6f2f8dde81855ddb956a7954'
    'd3172e46d6a988da28a76da368ee8db94797bde36bf787687ff895fe10d56fa07f0ea7fe2b7fa371a0ce8deafa9fa1a7376f55abd27a49a77e0e'
    'fe1dbbfa7577985995cad637e699bd9bfdc98ffdefe69636ad7efe7e6c6918534c4d51bdfaea8e54d3d79f846df939cccfb326dd31a7d399e9a6'
    'a8dfd34d331b796ddfbecdd616fe97b4735ff5fe82b88dfaf073dfe9b3138e4cf757b78f8d36fe6536eee26834c7a0e2fda64dea63db9f1889e5'
    '11e5b4cf8bdb26eeb58589768ccb7632b0eba76b94daa6289a63ca6988dbe52cfecd453f62d8e1db7deae2f7f14b675c53345515edc3b73dfa6c'
    'e797359969a98f8e570aefd8d558c8b35cddd33327ef554ed55b98e5b4f9c7d7b9b2b33b76deceff00dab33b7f865a7b1c3ff0665f1f48cca7d1'
    'effc5b46ff00467c555626bba2655efeddaa6dd5ef98da7f9a1dac933959fe1e9d90fddb77ff00dd3fcb0df343d9e8f55ced4702794dabb334c4'
    'f598de637fc3e6ded75d36edd55d73114d3133333dd0f272ff00bd6f1f8e5accc460769e67a7a4a3ff00e95379a347f4462eff00fe3873945ce0'
    'ecbe7dfae36af372a9a23fbbed6ff8baac1b33630b1ed55d68b74d33ef8876e7f31919c7ebdc0795d00000000000000000000000000000014511'
    '505010501050105010501050105010501050105010501050105011cdea56becad4ae6555666ee06653c191453ddbf59f7f7c4f8eee95f35d14dc'
    'a268b94c554d51b4d331bc4b7867d2ed2cdb9ac2b7a9625334e8d76c6a38733bd313547151e534ef1312f8cba2f5ebb4deed15eb562c5af6a316'
    'd57135dc9f28899dbdf32d85fecbe9f76be2a7d2d9f2a2ae5f5897de2f66f4fc6aa2a9b755eaa3a7a59de3e5d1e8fd78f7db5eb1d72f8f0d26dd'
    'fd4b51b9ac65d1e8e998e1b16ff869e9cbcb6f9ef2de9b6dd15e6cf3b9ddd6e4d23978bd6acea5afc5db945135e3574d1155511c53b4728f1975'
    '2d7e4689a7e55faaf5eb1c572be754f1d51bfca5be2ce61775329b79766ff71e37f7bf9a5e7da0c3bd5d3673b1227d6316ae2888eb31d7e9b7e2'
    'da63e3dac5b14d9b14f05ba3a43d59efacfb45d79a72b6ef5cbd9956a5a2cd1372f73c8c3aaa88aa2aef988ef8df9ef1cf9beb3aacecfa69a754'
    'e0d370a99e2af8aaf6abdbba23accfc1b4cdecfe0665735d56eab55ccef355b9db7f87478d8ecbe9f6abe2abd2ddf2aeae5f4887a3f5e3b7b59e'
    'b1d6fc6369944eabaa539fe8a6d61e35116b1a89f08e51f9cfbdf3aee753999946976f22dd9b733fb7bb5ced11b73dbe1e1e3b43a3a28a6dd114'
    '514c534d31b44446d110d7ded074ebf7abbb731f7aeb99aaa9e3aa379f9b9ce5973ed92f5f351aad331a8d573e9bd4d13469f87ec58a27be7aef'
    '3e73d67e0fbd52cfd93a87af536e6e61e4c4dbc9b51d2627afeb1e71e6dfe3e3dac5b34d9b144516e9e910b7ec5bc9b35d9bd44576eb8da6253f'
    '6bdfb7f075f34e7347ccb7a76a35e9deb145fc5b93c562e53544edbf489f099f0f1f7ba66b6df67f4db5729b9463ed5533131edd53ce3e2d9b3c'
    '996395dc5c6593d472f17ad59d4b5f8bb728a26bc6ae9a22aaa238a768e51e32ea5afc8d134fcabf55ebd638ae57cea9e3aa37f94af16730bba6'
    '536f2ecdfee3c6fef7f34b1753a2ee95aa53ab58b7e96cd74f0645bf18e93f0db6f8c3758f8f6b16c5366c53c16e8e90f498898da79c4a4e4d67'
    'da1d7734e5f128bf62e5573b3d916b271eecf14e35daa22bb73e71331eede279bd72fed9cab536b3eac6d3b1aae55d755711bc786dbcccfba19b'
    '93d9bd3b22a9aa2dd56667afa29da3e53c9e76bb2ba7dbab7ae6f5d8f0aabda3e910effaf1df6cf59eb97c6be8b76f56af1b4ec0a6b8d331678a'
    'e5caa369bb577cfc7bbc376df5ed3aacfc09a6d47edad4f1dbf3f2ff005e4d859b36f1edc5bb34536e88e94d31b43d1c72e5b965b9fc3531d472'
    '7eb1733f22de7e1dca2d6a9444517ec5c98a7d2edcb78df6df9758ebc9ed9b7756ceb1e8726cdbd3f1e795cbb72ae1e5f19de7dd0dae7e8b859f'
    '54d776dcd3727ad744ed33fab12df6574fa2b8aaaaaf5c8fe1aaa8dbe910ebfaf1df6cf59eb630b16d51aae6e358c5a6a8d334f8e55551b7a4ab'
    '7de67e33dde0ea1f166cdbc7b516ecd14dba29e94d31b43d1c39393bddb526905186905010501050105010501050105010501050105001465505'
    '01050105010501050105010501050105010501050105010501050105010501050105010501050105010501050105010501050105010501050105'
    '01050105010501050105010501050105010501451954140414041404140414041404140414041404140414041404140414041404140414041404'
    '140414041404140414041404140414041404140414041404140414041404140414041404140414041407ffd9', 'hex'));
    execute format('grant select on large object %s to kavro_cajero', o);
    insert into fotocliente(clienteid, foto) values (700, o);
    o := lo_from_bytea(0, decode(
    'ffd8ffe000104a46494600010100000100010000ffdb004300140e0f120f0d14121012171514181e32211e1c1c1e3d2c2e243249404c4b474046'
    '45505a736250556d5645466488656d777b8182814e608d978c7d96737e817cffdb0043011517171e1a1e3b21213b7c5346537c7c7c7c7c7c7c7c'
    '7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7c7cffc00011080190012c03012200021101'
    '031101ffc4001b00010002030101000000000000000000000004050102060307ffc4004210000202010203050408020805050000000001020304'
    '0511122131061341516122718191143242a1b1c1d1f0235215243443627382e10772b2d2f1335392a2c2ffc40019010101010101010000000000'
    '0000000000000201030405ffc40025110101010100020104020203000000000000110102032112133141510414226123b1c1ffda000c03010002'
    '110311003f00f1001d5f26000040000800010000200004000080001000020000400008000100002000040000800010000200004000080002a000'
    '040000800010000200004000080001000020000400008000100002000040000800010000200004000080002a0000400008000100002000040000'
    '80001000020000400008000100002000040000800010000200004000080002e00004000080001000020000400008000100002000040000800010'
    '0002000040000800010000200004000080002a00004000080001000020000400359ce35c5ca72518af16c11b02ba5a8cefb7b9c0a277d8fa6d16'
    'fee2c31bb29aae7ae2cfc88e341fd8facfe4b97de4ef4e99e2dd78d9998f56fc774135e09eefe488f3d5f1a2f971cfdd1fd4e9f17b19a552bf8b'
    '1b721ff8e7b2fbb62cead1b4da92e0c0c65b746ea4dfcd99f2d74cf163827ace3f842df92fd4cff4ce3ff25bf25fa9f468e3d315b469ad2f48a3'
    '4b30b16d5b5b8d4cd794ab4c7cb5bf4b97030d53167d6c717eb1649aedaed5bd76467ff2bdcea323b3ba4e42f6f06a8ff96b83fe9d8a8caec3e2'
    'c9f161655b44b7dd292e25f0e8ff0011f24ef8b3f08208d95a66b7a4a72b2bfa552bace1ed6df9af8f23cf1b52a32368b7ddcfca5e3ee6566e6b'
    '9ef8f7134006a20000400008000100002000040000803002a320c0046418008c830011906002320c1073b3655c963e3a73c89b4924b76b7e9cbc'
    'c58dce6bd3373ebc55b7d7b1f48af0f792b4cecc666ab28e46a939514f58d696d26bdde1f1e65af677b310c251cbd412b731fb4a2f9aaff57ebf'
    'f93a539eed77e79ce51b0703174fabbac4a63547c765cdfbdf564900c58000000000000536afd9ac1d514a7c1dc643fef6b5d5faaf1fc7d4b900'
    '7ce32a8d4340b5579b076e3b7b42c8f34fdcff00264baad85d5a9d72528b3b8be8ab2699537d71b2b9ada5192dd3383d6b45bf40bde5e1f15985'
    '27b493fb1e8ff27fb759b1cfae337ecf707963e44326a5656f93eabc533d0b718c830032320c0046418008c8300119060020000b800010000200'
    '0040035b271ae129cded18add8223ea198b16af679d92faabcbd4bfecaf67d6156b3b323c59962de2a5fdda7f9bf1f979955d95d35eaba8cf52c'
    '98ff0006996d5c5f472f0f975f79dd1cf76bb73ccc0006280000000000000000000035b210b6b9576454e125b4a325ba6bc8d801f3dd6b4c9f67'
    '73d5d4294b0ae7b25d787fc3fa1ef09c6c829c1ef192dd33b3cfc3ab50c3b71af5bc2c5b6fe29f835ea8f9ee3c6dd373eed3727ac24f81f9ff00'
    'b35ccae751df37dac0005b9400008000100002000040001500002000040000815fa939df6d38342decba496df1d97dff0081603b238ff4fd76fc'
    'd973863af63def92fb9327adf4ae73dbb1d3b0abd3f069c5abead71db7f37e2fe2c92010e800000000000000000000000000001caf6df4e73c6a'
    'f52a56d6d0d466d7f2efc9fc1fe27547964d10cac6b68b56f0b62e12f734070b8d72c8a216afb4b9af27e27a95da6a9e36464e15bf5ea9b5f14f'
    '66589d336b96e7b0006b20000400008000100005c000080001000023c732ceeb12d9efb351d93f57c8bfec4632a74256f8df64a7f05ecfe5f79c'
    'beb13e1c2dbf9a497e7f91dde895f75a2e1436db6a20daf56b76474ac4e0012d00000000000000000000000000000000705da2a961f6b14d3da3'
    '9108c9af7fb3f8adcdc91dbd8f77769f7a5cd3926fdce2d7e6472f94ee0002990000200004000080002a0000400008000115dad7f6487f98bf06'
    '7d1f1928e35515d1412fb8f9c6b5fd921fe62fc19f44c1b15b838f62e93aa325f14475f76bdc004800000000000000000000000000000000e53b'
    '7e97f4762cbc55db7dcc804dff0088162587875f8cac94be4bfdc845720002d90000200004000080002a0000400008000110f5587160cf96ee2d'
    '3fbcecbb357ac8d030a6becd7c1ffc7d9fc8e5aead5b4ceb7f6a2d165d83cae2c2c9c49efc54d9c493f27e1f34fe64746bab0012c00000000000'
    '000000000000000000000715db6b15dab6062edbf0c789ff00aa5b7ff93c88d9d77d3fb5395726dc296e11f2e5ecfe3bb2497cb7000144000080'
    '0010000200c00b8c830011906002320c004648da5e4ff44f696bb24f6a723d893f2dff00df664821ea78ddfe33715bce1cd7af9a3373d3371f47'
    '053765f565aa6971e396f914ed0b3cdf94be3f8ee5c9cd000000000000000000000000000001035bcf5a6e957e4ee94d476afd64f92279c2f6b3'
    '3dea7aa57a7512deaa1ff11ae9c5e3f25cbded810348a7bbc6764beb58f7f813cd631518a8c56c92d923274c748c8300d2320c0046418008c830'
    '01000054000080001000020000442c7cab341d56197526f1ec7b5905e2bc57e68fa263df5e4d10ba99a9d735c5192f1470b6d50bab95735bc646'
    'ba1eb36e8195f44cc6e78563dd4973e0f55f9afdb8dc73eb23e800d6b9c2dae36572538496f1945ee9af3362520000000000000000000000576b'
    '3ac63e8f88edb9f1592e55d69f39bfd3cd811bb4dad4749c171ae5fd6ae4d56bf97fc5f0fc4e4b4dc574d6ecb7776d9cdb7d51a54b2353cc96a1'
    '9ef8a527bc23e0bcb65e489e5f38be79fc800297000020000400008000100005c00008000100002000040f3c8a2bc8a9c2c5baf07e28f40191e1'
    'a56b197d9eb1537a77e149f24bac7d57e8775859d8da850aec4b63641f9754fc9af067173846c8b8cd2945f54c830a32f4dbfe91a5dd284bc61b'
    'f5f4f26bde46f2e7d713ecfa50395d37b694cdaab54a9e3dab939c5371f8aeabef3a5c7c8a72ab5663db0b60fed4249a25cdea00000000000008'
    '1a86b381a6a7f4ac88c67ffb71e727f04729a876a73f5372a74baa58f4be4ec6fdaf9f87c3981d06b9da4c5d262eb8b576578549fd5f59797bba'
    '9c7aab2753ca79ba949ca52fab07e0bc16de0bd0df174f8532ef2d7dedaf9b6fc1930bce7f6ebcf1fb00053a4000080001000020000400008000'
    '2a00004000080001000020000400008f2bb1eabd6d6c14bd7c57c488b4ebb1acef3072aca67e9269fcd1600c8cde735a55da0d7f0d3562864c57'
    '4e286fff004ecfe64c8f6e6caf6591a634fc5ab1afb9afcc8c0cf8a37c58b08f6ef0f6f6b12f4fd1c5fe66b676f31d2fe1615b27fe29a8fea410'
    '67c59f4bfdbdaded9ea176df44d3631f59f14ff0d8837e76bd9fbabb2dd106feac1f0f2ff4f37f164806fc5b9e2c40a74aa6b7bd8ddb2f5e489d'
    '18a8c5462924ba248c8362f39ccfb00035b000020000400008000100002000040001500002000040000800010000200004000080001000020000'
    '40000800010000200004000080001000020000400017000020000400008000100002000040000800010000200004000080001000020000400008'
    '00010000200004000150000200004000080001000020000400008000100002000040000800010000200004000080001000020000400017000020'
    '00040000800010000200004000080001000020000400008000100002000040000800010000200004600015000020000400008000100002000040'
    '000800010000200004000080001000020000400008000100002000040001500002000040034bad8d154ac9f48a30df5ef5b829afd432beb2946a'
    'dd26a1b6eda7e3fbdbaa37a351ba094ae71b6a6f694a2b671667cb1e7cfe47162d81e193950c7a3bd7ed6ff552f12b2ecfcb8dbc32b2353df671'
    'e1df87dfc99bbb17df979e3d6ae81070f36739c6abe294a51e28497492fdfe68df2f2e554e3553153ba4b7e7d22bcd8adcf271f1f97e12c1470d'
    '4329dbb2be0fc934927e9bedc8b4c4cafa4464a7170b60f69c5f833336a78f371decc480014ed0008d9d93f47abd95bdb3e504633adce72ea482'
    '162cb2ebcdbb1b31a73ae29b5b2f65f2e5cbde6d97972aa71aa98a9dd25bf3e915e6c5467979de3e7f84b051c350ca76ecaf83f24d249fa6fb72'
    '2d3132be911929c5c2d83da717e0cccda9e3cdc77b312015d959f6714e38fc318d6f69d92e89fa7efc1f911a8d4329ef2728dbb26dc36d9ecbab'
    '5fbf062e337cfc66c5d034a2e8df546c87497dc6e6bbe7bf78000d200004000080001000020003170000200004087aa5565d8ca3545c9f126d2f'
    '2e64c34b2eae949d938c53e9bb08ef9cde7735031230c79db6e4c214cac93718bdb92f4226559095d912c7dbbb941467e0a4f74f97c527f064ec'
    'cc7fa7aae78f641a86fd7a102dc7b6390e36f0466a0e71718a516926fcbd1fed93af0f9b379e7e399ebf6f5b1be3c584df0f7743b172dfda49b4'
    'b67ee44bd331e0b0939413766ee5baea8afbec964db09a5ed3a5b7f04f7fc0b6c069e153b7f28cfbafc399d797755338aa3bcd9ece8bd702dbaa'
    '7bf8ff00a57ccce44bbd9e54d3f6dd91ad2dbac79ffdabe66339376e4cd7d556453f7ecff466bc2e36ce4feac6f49fdffa331e6df5bbcfe2adb2'
    '316bfa0cab8c17b31de3cbc515b4cac8d94ca892ef6da5a7c972d9b497ca2be65d5ad2aa6df4516526145acbc56fed45b5eede5fa1bbf77abcfc'
    'e677cc7b626a372b63f499a7093e1f04e2cdb3f50b236b863cb650e5296c9eefc8f3d5298557a9a692b7eb24b76b9f54630f122f3e75d928cbba'
    '7bf27ca7cf935e6bfd87bfb39fcbc99bf4afbfdac71edb2bc3ef72e5cfaf4db65e05264dd3c9b656497b92fb289baadd3b2d95314f82a4a52f5e'
    '9faa2242ea6187657c32ef6cdb79782498d679bbf96fc2facffb58e136f3e6dbddba2bddbff96243c87de4f2a7bfb6ec8d696dd573ff00b57ccf'
    '657ac2cc6ee84d374d6b6db9fd489162f8ac95abea77d1fbf7fd0cfc237acdf1e73fed6f918b5fd0655c60bd98ef1e5e28ada6dee6caec8cb794'
    'e87c4b6db66b74bee8af99756b4aa9b7d1459cf46125ddb7f6aa935eef6bf4375dff00919f1ef9dc48c5a6365b8b07ed45a95924d747bb5b7ff5'
    '44ad56b508577c2294e135cf623e989c72a972fb55bdbe6ff464cd59a584fd64867d93e3e737c1d6b5d376aedcaa2127285767b2df8ae6bf2279'
    '5ba645c32b2e32eb196cfdfbb2c8dcfb3d3fc7f7e3c0006bbc0000800010000200004000150000200004081ab56e5446c8c54bbb96ed7a13c35b'
    'ad98477c7cf9de54f8b94b0e33da32b31e4f78cd755e8fc9f2ff00c9ae464f7b73b6cadc62ab718425d64da6b7fbf7f8136cd2b1a72dd7143d22'
    'f91bd1a7e3d12528c5ca4ba393df6266bc7f43cdb9f0ddf4816e3cf1b1b1ed7c4b64e3670f5e196fcbe4da338b9eb12974ce3c7b7384a3d1a2de'
    '51528b8c9269f26990a7a4e3ca5ba738af24cd9fa5f5e0ef8ebe5e340a613bee8d4defde4fbcb52e8b6e9f1e6fe66f9d53af22d83970d776d38f'
    '3d9392f3f9bf996b463558f1daa8edbf57e2ccdd4d77c382d8a92327a67f577e1377dab6dd49db8ce9506ae92e1937c92f335c26a3395f39374e'
    '3c3862df9f8edf16fe6495a463a96edd8d796e8952c6aa54f72e0bbbf25c84d33c3e5ebaf977f8fb291bb7372b75ba9d9d369728c79a7fbfd4cd'
    '909e1646c9a53adf1424f7f69797efd7d0b9a3129c76dd50e16f937bb666fc6a7236ef61c5b74e7b08cfeaf52dff00244fa263ea1fd638a69cd7'
    '349ae4cf0ccd36ac7c69db094db8edd5af3f71674d35d10e0aa3c31df7336570b6b70b16f17d51b1db7c19d73ef3dffeaaaba619d96f8ec93da9'
    'af9c5f8a8c51a65d1dc5b3a53e1aac4a50ddf2e25e7f37f32d68c5a71db754385be4f9b66d7535df0e0b62a48c9e9cbfabff001cfcab6dd49db8'
    'ce9506ae92e1937c92f331814f7f6b6db955541d716fd7aede9cdbf89216918ea5bb7635e5ba26d75c6b828422a315d12367edbcf87bebacebc9'
    'f851c673c7b61c4f7b31db8f0b7d63d797cdfcfde7ae5e64333862938d507c526decdfa2ebccb2c9c3a727ff00523ed2e925c99e356978f5cb89'
    'f14fd24f919351fd7f265e39df5a69909f753bed7bd974b89b7e3fbe64d00a7b78e338e739c00015000020000400008000100005c00008000100'
    '00200004000080001000020000400008000100002000040000800010000200004000080001000054000080001000020000400008000100002000'
    '04000080001000020000400008000100002000040000800011ffd9', 'hex'));
    execute format('grant select on large object %s to kavro_cajero', o);
    insert into fotocliente(clienteid, foto) values (701, o);
end $$;

insert into contrato(contratoid, clienteid, sucursalid, productopid, fechaapertura, estatuscontratoid, tasa, numero, saldo) values
 (700, 700, 1, '01', '2026-09-01', 1, 2.00, 700, 0),
 (701, 700, 1, '04', '2026-09-01', 1, 4.50, 701, 5000.00),
 (702, 701, 1, '01', '2026-10-15', 1, 2.00, 702, 0);

insert into prestamo(prestamoid, sucursalid, productoaid, tipo, frecuencia, plazo, diasperiodo, clienteid, estatusprestamoid,
                     referencia, monto, saldocapital, fechasolicitud, fechaautorizacion, fechadispersion, fechavencimiento,
                     fechaultimoabono, fechaprimerpago, dispersado, tasaanual, tasamoratoria, cuotacapital, contratomutuo,
                     destino, promotor) values
 (700, 1, 'I1', 'IND', 'CAT', 25, 28, 700, 2, 'I01-000700', 50000.00, 50000.00, '2026-08-20', '2026-08-25', '2026-09-01',
  '2028-07-27', null, '2026-09-29', '1', 48.00, 72.00, 2000.00, 'CM-2026-0700', 'Taller de herrería', 'Elena Vásquez'),
 (701, 1, 'C1', 'CON', 'MEN', 12, 30, 701, 2, 'C01-000701', 8000.00, 8000.00, '2026-10-20', '2026-10-28', '2026-11-02',
  '2027-11-02', null, '2026-12-02', '1', 36.00, 60.00, 666.67, 'CM-2026-0701', 'Gastos escolares', 'Elena Vásquez');

insert into ministracion(prestamoid, noministracion, fecha, monto, dispersada, sucursalid) values
 (700, 1, '2026-09-01', 50000.00, 1, 1),
 (701, 1, '2026-11-02', 8000.00, 1, 1);

-- The movements and payments, each in a transaction and folio of its own of
-- cashier A01, as the counter would have registered them; the balances follow.
do $$
declare
    r record;
    t integer;
    f integer;
begin
    for r in select * from (values
        (700, 'D', date '2026-09-01', 12000.00, 'APORTACIÓN INICIAL'),
        (700, 'R', date '2026-09-20', 2500.50, 'Retiro en ventanilla'),
        (700, 'D', date '2026-10-03', 1234567.89, 'Venta de terreno | escritura 45'),
        (700, 'R', date '2026-10-28', 200000.00, 'Pago a proveedor'),
        (700, 'D', date '2026-11-05', 850.25, ''),
        (702, 'D', date '2026-10-15', 3000.00, 'Apertura de cuenta')) as v(contrato, tipo, dia, importe, concepto) loop
        t := nextval('transaccion_seq');
        insert into transaccion(transaccionid, sucursalid, usuario, serie, fecha) values (t, 1, 'cajero1', 'A01', r.dia);
        insert into folio(serie, fecha, tipo, referenciaid) values ('A01', r.dia, 2, t) returning folio into f;
        insert into movimiento(transaccionid, folio, tipomovimiento, clienteid, contratoid, serie, fecha, producto,
                               importe, efectivo, concepto)
        select t, f, r.tipo, c.clienteid, c.contratoid, 'A01', r.dia, c.productopid, r.importe, r.importe, r.concepto
          from contrato c where c.contratoid = r.contrato;
        update contrato c set saldo = c.saldo + case when r.tipo = 'R' then -r.importe else r.importe end
         where c.contratoid = r.contrato;
    end loop;
    for r in select * from (values
        (date '2026-09-29', 2000.00, 1493.33, 0.00, 238.93),
        (date '2026-10-27', 2000.00, 1792.00, 0.00, 286.72),
        (date '2026-11-30', 2000.00, 2040.00, 96.00, 341.76)) as v(dia, capital, interes, moratorio, iva) loop
        t := nextval('transaccion_seq');
        insert into transaccion(transaccionid, sucursalid, usuario, serie, fecha) values (t, 1, 'cajero1', 'A01', r.dia);
        insert into folio(serie, fecha, tipo, referenciaid) values ('A01', r.dia, 2, t) returning folio into f;
        insert into abono(transaccionid, folio, clienteid, prestamoid, serie, fecha, capital, interes, moratorio, iva,
                          total, totalrecibido, factura, ultimoabonoanterior)
        select t, f, 700, 700, 'A01', r.dia, r.capital, r.interes, r.moratorio, r.iva,
               r.capital + r.interes + r.moratorio + r.iva, r.capital + r.interes + r.moratorio + r.iva,
               nextval('factura_seq'), p.fechaultimoabono
          from prestamo p where p.prestamoid = 700;
        update prestamo p set saldocapital = p.saldocapital - r.capital, fechaultimoabono = r.dia,
                              pagosrealizados = p.pagosrealizados + 1,
                              totalpagado = p.totalpagado + r.capital + r.interes + r.moratorio + r.iva,
                              interespagado = p.interespagado + r.interes
         where p.prestamoid = 700;
    end loop;
end $$;
