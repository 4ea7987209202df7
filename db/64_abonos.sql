-- Loan payments at the counter: the client's current loans, what each member
-- of a group owes on a date (with the guarantee and the fine of each), and
-- the server's split of an individual payment. Demo data: the group G0500
-- of three members and the individual loan I01-000503, dated from the day the
-- database is created, and bonus codes for them.

-- The client's current loans (disbursed, with a balance) of the session's
-- branch: the id, the reference (its first word is the key the group
-- calculation takes) and the capital balance.
create function sprestamosvigentes(p_cliente integer)
returns table(prestamoid integer, referencia varchar, saldocapital numeric)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    s integer;
begin
    perform kavro_llamada('sprestamosvigentes', kavro_txt(p_cliente));
    s := (kavro_usuario_sesion()).sucursalid;
    if not exists (select 1 from cliente c where c.clienteid = p_cliente) then
        raise exception 'El cliente % no existe', p_cliente;
    end if;
    return query select x.prestamoid, x.referencia, x.saldocapital from prestamo x
                  where x.clienteid = p_cliente and x.sucursalid = s and x.estatusprestamoid = 2
                    and x.fechadispersion is not null and x.saldocapital > 0
                  order by x.prestamoid;
end $$;
revoke execute on function sprestamosvigentes(integer) from public;
grant execute on function sprestamosvigentes(integer) to kavro_cajero;

-- What every member of the group of the client's loan p_clave owes on
-- p_fecha, one row per member loan in member order (a loan of no group is
-- its own only member). The suggested payment is the whole amount due; the
-- suggested guarantee is what the member's guarantee contract (product GL)
-- lacks of the loan's required guarantee; the fine is 20.00 for each
-- instalment past due before the current one, to the member's fine contract
-- (product MS). A member without such a contract gets contract 0 and no
-- suggestion. "No" is the instalment due, "Atraso" the days since the first
-- unpaid one fell due.
create function scalculopagogrupo(p_cliente integer, p_clave text, p_fecha date)
returns table(prestamoid integer, numero integer, clave varchar, nombre text, no text, capital numeric,
              interes numeric, moratorio numeric, iva numeric, subtotal numeric, pago numeric, garantia numeric,
              multa numeric, total numeric, clienteid integer, contratoid1 integer, atraso text, contratoid2 integer,
              saldo numeric, prod1 varchar, prod2 varchar)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    s integer;
    elegido prestamo;
    m prestamo;
    c record;
    gl contrato;
    ms contrato;
    v_garantia numeric;
    v_multa numeric;
    v_subtotal numeric;
begin
    perform kavro_llamada('scalculopagogrupo', kavro_txt(p_cliente), kavro_txt(p_clave), kavro_txt(p_fecha));
    s := (kavro_usuario_sesion()).sucursalid;
    if p_fecha is null then
        raise exception 'No ha especificado la fecha del abono';
    end if;
    perform kavro_revisa_dia(p_fecha, 'el abono');
    select * into elegido from prestamo x
     where x.clienteid = p_cliente and x.sucursalid = s and x.estatusprestamoid = 2
       and split_part(x.referencia, ' ', 1) = p_clave
     order by x.prestamoid limit 1;
    if not found then
        raise exception 'El cliente no tiene un préstamo vigente %', kavro_corto(p_clave);
    end if;
    for m in select * from prestamo x
              where (x.prestamoid = elegido.prestamoid
                     or (elegido.grupoid > 0 and x.grupoid = elegido.grupoid and x.sucursalid = s
                         and x.estatusprestamoid = 2 and x.fechadispersion is not null and x.saldocapital > 0))
              order by x.numero, x.prestamoid loop
        select * into c from kavro_calculo_prestamo(m, p_fecha);
        select * into gl from contrato k
         where k.clienteid = m.clienteid and k.productopid = 'GL' and k.estatuscontratoid = 1
         order by k.contratoid limit 1;
        select * into ms from contrato k
         where k.clienteid = m.clienteid and k.productopid = 'MS' and k.estatuscontratoid = 1
         order by k.contratoid limit 1;
        v_garantia := 0;
        if gl.contratoid is not null and m.garantialiquidaexigible = '1' then
            v_garantia := greatest(0, m.garantialiquida - gl.saldo);
        end if;
        v_multa := 0;
        if ms.contratoid is not null and m.cuotacapital > 0 then
            v_multa := 20.00 * ceil(c.atrasado / m.cuotacapital);
        end if;
        v_subtotal := c.capital + c.interes + c.moratorio + c.iva;
        return query
            select m.prestamoid, m.numero, k.clave, (k.nombre || ' ' || k.paterno || ' ' || k.materno)::text,
                   c.vencidas::text, c.capital, c.interes, c.moratorio, c.iva, v_subtotal, v_subtotal,
                   v_garantia, v_multa, v_subtotal + v_garantia + v_multa, m.clienteid,
                   coalesce(gl.contratoid, 0), c.diasatraso::text, coalesce(ms.contratoid, 0), c.saldocapital,
                   coalesce(gl.productopid, '')::varchar, coalesce(ms.productopid, '')::varchar
              from cliente k where k.clienteid = m.clienteid;
    end loop;
end $$;
revoke execute on function scalculopagogrupo(integer, text, date) from public;
grant execute on function scalculopagogrupo(integer, text, date) to kavro_cajero;

-- The server's split of a payment on a loan (kavro_reparte_abono) for the
-- amounts due the program shows; VAT is charged when the VAT due is not 0.
create function fdistribuirabono(p_prestamo integer, p_capital numeric, p_interes numeric, p_moratorio numeric,
                                 p_gastos numeric, p_iva numeric, p_bonint numeric, p_bonmor numeric,
                                 p_pago numeric)
returns table(capital numeric, interes numeric, moratorio numeric, gastoscobranza numeric, iva numeric,
              total numeric)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    s integer;
    p prestamo;
    tasa numeric;
    i integer;
    nombres text[] := array['capital', 'interés', 'moratorio', 'gastos de cobranza', 'IVA', 'bonificación de interés',
                            'bonificación de moratorio', 'pago'];
begin
    perform kavro_llamada('fdistribuirabono', kavro_txt(p_prestamo), kavro_txt(p_capital), kavro_txt(p_interes),
                          kavro_txt(p_moratorio), kavro_txt(p_gastos), kavro_txt(p_iva), kavro_txt(p_bonint),
                          kavro_txt(p_bonmor), kavro_txt(p_pago));
    s := (kavro_usuario_sesion()).sucursalid;
    -- Every amount handed in: a number of at most two decimals, not below zero.
    for i in 1 .. 8 loop
        if kavro_revisa_importe((array[p_capital, p_interes, p_moratorio, p_gastos, p_iva, p_bonint, p_bonmor,
                                       p_pago])[i], nombres[i]) < 0 then
            raise exception 'El importe de % no puede ser negativo', nombres[i];
        end if;
    end loop;
    select * into p from prestamo x where x.prestamoid = p_prestamo;
    if not found then
        raise exception 'El préstamo % no existe', p_prestamo;
    end if;
    if p.sucursalid <> s then
        raise exception 'El préstamo % es de otra sucursal', p.referencia;
    end if;
    if p.estatusprestamoid <> 2 or p.fechadispersion is null then
        raise exception 'El préstamo % no está vigente', p.referencia;
    end if;
    tasa := 0;
    if p_iva > 0 then
        select coalesce(x.iva, 0) / 100 into tasa from sucursal x where x.sucursalid = p.sucursalid;
        tasa := coalesce(tasa, 0);
    end if;
    return query select * from kavro_reparte_abono(p.saldocapital, tasa, p_gastos, p_moratorio, p_interes,
                                                    p_bonint, p_bonmor, p_pago);
end $$;
revoke execute on function fdistribuirabono(integer, numeric, numeric, numeric, numeric, numeric, numeric, numeric,
                                            numeric) from public;
grant execute on function fdistribuirabono(integer, numeric, numeric, numeric, numeric, numeric, numeric, numeric,
                                           numeric) to kavro_cajero;

-- Demo data. The savings products of the guarantees and the fines of group
-- loans (another file may already hold them).
insert into productop(productopid, texto1, tipo, texto8, nombre, importe16, requiereautorizacion) values
 ('GL', 'AHORRO', 1, 'GL', 'Garantía líquida', 0, '0'),
 ('MS', 'AHORRO', 1, 'MS', 'Multas del grupo', 0, '0')
on conflict (productopid) do nothing;

insert into grupo(grupoid, referencia, nombre) values (500, 'G0500', 'LAS JACARANDAS');

insert into cliente(clienteid, sucursalid, sexo, estadocivilid, ocupacionid, fechanacimiento, clave, nombre, paterno,
                    materno, rfc, telefono, fechaalta, calle, colonia, numexterior, ciudad, ingresomensual, grupoid)
values
 (500, 1, 'F', 2, 7, '1984-02-11', '0100500', 'Eugenia', 'Santiago', 'Velasco', 'SAVE840211QA1', '9515550500',
  current_date - 400, 'Calle Jacarandas 14', 'Volcanes', '14', 'Oaxaca de Juárez', 6200, 500),
 (501, 1, 'F', 1, 7, '1991-09-30', '0100501', 'Itzel', 'Morales', 'Chávez', 'MOCI910930QA2', '9515550501',
  current_date - 400, 'Calle Jacarandas 20', 'Volcanes', '20', 'Oaxaca de Juárez', 5400, 500),
 (502, 1, 'F', 2, 4, '1977-05-06', '0100502', 'Hortensia', 'Luna', 'Bautista', 'LUBH770506QA3', '9515550502',
  current_date - 400, 'Privada del Ciprés 3', 'Volcanes', '3', 'Oaxaca de Juárez', 4900, 500),
 (503, 1, 'M', 2, 5, '1980-12-01', '0100503', 'Rigoberto', 'Canseco', 'Toledo', 'CATR801201QA4', '9515550503',
  current_date - 700, 'Av. Universidad 88', 'Ex Hacienda Candiani', '88', 'Oaxaca de Juárez', 15500, 0);

-- Each member keeps an ordinary savings contract, a guarantee contract and a
-- fine contract; the guarantee contracts hold part of the 400.00 each loan asks for.
insert into contrato(contratoid, clienteid, sucursalid, productopid, fechaapertura, estatuscontratoid, numero, saldo)
values
 (500, 500, 1, '01', current_date - 400, 1, 500, 820.00),
 (501, 500, 1, 'GL', current_date - 60, 1, 501, 400.00),
 (502, 500, 1, 'MS', current_date - 60, 1, 502, 0),
 (503, 501, 1, '01', current_date - 400, 1, 503, 310.00),
 (504, 501, 1, 'GL', current_date - 60, 1, 504, 250.00),
 (505, 501, 1, 'MS', current_date - 60, 1, 505, 0),
 (506, 502, 1, '01', current_date - 400, 1, 506, 95.00),
 (507, 502, 1, 'GL', current_date - 60, 1, 507, 100.00),
 (508, 502, 1, 'MS', current_date - 60, 1, 508, 20.00),
 (509, 503, 1, '01', current_date - 700, 1, 509, 5600.00),
 (510, 503, 1, 'AA', current_date - 700, 1, 510, 0);

-- Weekly group loans of 4,000.00 in 16 instalments of 250.00, disbursed 52
-- days before the database was made, first instalment 7 days later, so 7
-- instalments are due today: the first member paid 5 and is one behind, the
-- second paid 6, the third paid 4 and is two behind. The individual loan of
-- 12,000.00 in 12 fortnightly instalments has paid 3 of the 4 due.
insert into prestamo(prestamoid, sucursalid, productoaid, tipo, frecuencia, plazo, diasperiodo, clienteid, grupoid,
                     numero, estatusprestamoid, pagosrealizados, referencia, monto, saldocapital, fechasolicitud,
                     fechaautorizacion, fechadispersion, fechavencimiento, fechaultimoabono, fechaprimerpago,
                     dispersado, garantialiquidaexigible, tasaanual, tasamoratoria, cuotacapital, garantialiquida,
                     contratomutuo, totalpagado, interespagado, destino, promotor)
values
 (500, 1, 'G1', 'GRU', 'SEM', 16, 7, 500, 500, 1, 2, 5, 'G0500 JACARANDAS', 4000.00, 2750.00, current_date - 60,
  current_date - 55, current_date - 52, current_date + 60, current_date - 10, current_date - 45, '1', '1', 60.00,
  90.00, 250.00, 400.00, 'CM-G0500-01', 1450.00, 200.00, 'Venta de tamales', 'Rubén Aquino'),
 (501, 1, 'G1', 'GRU', 'SEM', 16, 7, 501, 500, 2, 2, 6, 'G0500 JACARANDAS', 4000.00, 2500.00, current_date - 60,
  current_date - 55, current_date - 52, current_date + 60, current_date - 3, current_date - 45, '1', '1', 60.00,
  90.00, 250.00, 400.00, 'CM-G0500-02', 1740.00, 240.00, 'Bordado', 'Rubén Aquino'),
 (502, 1, 'G1', 'GRU', 'SEM', 16, 7, 502, 500, 3, 2, 4, 'G0500 JACARANDAS', 4000.00, 3000.00, current_date - 60,
  current_date - 55, current_date - 52, current_date + 60, current_date - 17, current_date - 45, '1', '1', 60.00,
  90.00, 250.00, 400.00, 'CM-G0500-03', 1160.00, 160.00, 'Tienda de abarrotes', 'Rubén Aquino'),
 (503, 1, 'I1', 'IND', 'CAT', 12, 14, 503, 0, 0, 2, 3, 'I01-000503', 12000.00, 9000.00, current_date - 70,
  current_date - 62, current_date - 58, current_date + 110, current_date - 16, current_date - 44, '1', '0', 48.00,
  72.00, 1000.00, 0, 'CM-I0503', 3520.00, 520.00, 'Taller de herrería', 'Elena Vásquez');

insert into ministracion(prestamoid, noministracion, fecha, monto, dispersada, sucursalid) values
 (500, 1, current_date - 52, 4000.00, 1, 1),
 (501, 1, current_date - 52, 4000.00, 1, 1),
 (502, 1, current_date - 52, 4000.00, 1, 1),
 (503, 1, current_date - 58, 12000.00, 1, 1);

-- Bonus codes a supervisor issued, drawn by the server: one on the individual
-- loan (50.00 of interest), one on the third member's loan (10.00 of late
-- interest). scripts/demo-db info lists them.
select kavro_prueba.kavro_emite_autorizacion(null, 503, 503, 50.00, 0, 'Sofía Ibáñez');
select kavro_prueba.kavro_emite_autorizacion(null, 502, 502, 0, 10.00, 'Sofía Ibáñez');

