-- Cashier transactions and what they register: deposits, withdrawals,
-- investments, loan disbursements, loan payments and the cash tabulation, with
-- the folios and invoice numbers they get.

create sequence transaccion_seq;
create sequence folio_seq start 1001;
create sequence factura_seq start 5001;

-- A transaction id, taken before the registration opens its own database
-- transaction (so it stays taken when that one is rolled back). serie and
-- fecha are those of the first movement registered with it; registradaen is
-- the database transaction that registered it, so that no other one adds
-- items to it once that one has committed.
create table transaccion (
    transaccionid integer primary key,
    sucursalid integer not null references sucursal,
    usuario text not null default session_user,
    tomada timestamptz not null default clock_timestamp(),
    serie varchar(3),
    fecha date,
    registradaen xid8
);

-- A folio: one per transaction and kind. tipo 1 loan disbursement, 2 ordinary
-- receipt, 3 group loan payment. referenciaid is the transaction.
create table folio (
    folio integer primary key default nextval('folio_seq'),
    serie varchar(3) not null,
    fecha date not null,
    tipo integer not null,
    referenciaid integer not null references transaccion,
    cancelado char(1) not null default '0',
    unique (referenciaid, tipo)
);

-- An invoice number handed to a series. The loan payments of one
-- transaction carry it; it serves no other transaction.
create table factura (
    factura integer primary key,
    serie varchar(3) not null references usuario,
    usuario text not null default session_user,
    emitida timestamptz not null default clock_timestamp(),
    transaccionid integer references transaccion
);

-- A movement on a savings contract. tipomovimiento: D deposit, I investment,
-- R withdrawal, M loan disbursement paid into the contract.
create table movimiento (
    movimientoid serial primary key,
    transaccionid integer not null references transaccion,
    folio integer not null references folio,
    tipomovimiento char(1) not null,
    clienteid integer not null references cliente,
    numero integer not null default 0,
    contratoid integer not null references contrato,
    serie varchar(3) not null,
    fecha date not null,
    producto varchar(7) not null default '',
    importe numeric(14,2) not null default 0,
    efectivo numeric(14,2) not null default 0 check (efectivo >= 0),
    concepto varchar(258) not null default '',
    autorizacionid integer not null default 0,
    prestamoid integer not null default 0,
    ministracionid integer not null default 0,
    monto numeric(14,2) not null default 0,
    cancelado char(1) not null default '0',
    registrado timestamptz not null default clock_timestamp()
);

-- A loan payment.
create table abono (
    abonoid serial primary key,
    transaccionid integer not null references transaccion,
    folio integer not null references folio,
    clienteid integer not null references cliente,
    numero integer not null default 0,
    campo4 integer not null default 0,
    prestamoid integer not null references prestamo,
    serie varchar(3) not null,
    fecha date not null,
    capital numeric(14,2) not null default 0,
    interes numeric(14,2) not null default 0,
    moratorio numeric(14,2) not null default 0,
    iva numeric(14,2) not null default 0,
    total numeric(14,2) not null default 0,
    totalrecibido numeric(14,2) not null default 0,
    factura integer not null,
    bonificacioninteres numeric(14,2) not null default 0,
    bonificacionmoratorio numeric(14,2) not null default 0,
    autorizacionid integer not null default 0,
    cancelado char(1) not null default '0',
    registrado timestamptz not null default clock_timestamp(),
    -- What the payment replaced on its loan, which its cancellation puts back.
    ultimoabonoanterior date,
    interesadeudadoanterior numeric(14,2) not null default 0,
    moratorioadeudadoanterior numeric(14,2) not null default 0
);

-- One line of the cash count of a transaction: pieces of one instrument
-- received (positive) or handed out (negative), and what they are worth.
create table tabulacion (
    tabulacionid serial primary key,
    sucursalid integer not null references sucursal,
    instrumentoid integer not null references instrumento,
    cantidad numeric(14,2) not null check (cantidad <> 0 and cantidad = trunc(cantidad)),
    valor numeric(14,2) not null check (valor >= 0),
    importe numeric(14,2) not null check (importe = cantidad * valor),
    texto6 varchar(10) not null default '',
    texto7 varchar(20) not null default '',
    texto8 varchar(23) not null default '',
    transaccionid integer not null references transaccion,
    registrado timestamptz not null default clock_timestamp()
);

-- The movement that consumed an authorisation code.
alter table autorizacion add foreign key (movimientoid) references movimiento,
                         add foreign key (abonoid) references abono;

-- The cash part of a movement's amount: a valid amount from 0 to the amount.
create function kavro_revisa_efectivo(p_efectivo numeric, p_importe numeric, p_que text) returns void
language plpgsql immutable set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_revisa_importe(coalesce(p_efectivo, 0), 'efectivo de ' || p_que);
    if coalesce(p_efectivo, 0) < 0 then
        raise exception 'El efectivo de % no puede ser negativo', p_que;
    end if;
    if coalesce(p_efectivo, 0) > p_importe then
        raise exception 'El efectivo de % pasa de su importe', p_que;
    end if;
end $$;

-- Whether an authorisation code may serve the movement being written: set to
-- used by this session's user for this client and loan a short time ago,
-- and consumed by no movement yet. The row stays locked until the writer has
-- consumed it.
create function kavro_autorizacion_libre(p_autorizacion integer, p_cliente integer, p_prestamo integer) returns boolean
language plpgsql set search_path = pg_catalog, public, pg_temp as $$
declare
    a autorizacion;
begin
    select * into a from autorizacion x where x.autorizacionid = p_autorizacion for update;
    return found and a.estatus = 1 and a.usadopor = session_user and a.clienteid = p_cliente
       and a.prestamoid = p_prestamo and a.movimientoid is null and a.abonoid is null
       and a.usadoel > clock_timestamp() - (kavro_limites_clave()).uso;
end $$;

-- Whether the session's series has a module right: the same permission
-- table the cashier screen asks (fpermisomodulo), which grants it on exactly 1.
create function kavro_tiene_modulo(p_modulo integer) returns boolean
language sql stable set search_path = pg_catalog, public, pg_temp as $$
    select exists (select 1 from permiso x where x.serie = (kavro_usuario_sesion()).serie and x.modulo = p_modulo
                                              and x.permiso = 1)
$$;

-- A module right the cashier screen asks before it calls, asked again by the
-- writer or reader itself from the same table: 312 to register (the screen
-- grants it on any answer but 0), 309 and 310 for the loan and savings
-- balance queries (granted on exactly 1).
create function kavro_revisa_modulo(p_modulo integer, p_que text) returns void
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
declare
    v_serie varchar := (kavro_usuario_sesion()).serie;
begin
    if not exists (select 1 from permiso x
                    where x.serie = v_serie and x.modulo = p_modulo
                      and case when p_modulo = 312 then x.permiso <> 0 else x.permiso = 1 end) then
        raise exception 'La serie % no tiene acceso a %', v_serie, p_que using errcode = '42501';
    end if;
end $$;

-- The date of a movement: the server's own date, or an earlier one for a
-- series with the right to change the transaction's date (module 315).
create function kavro_revisa_fecha(p_fecha date) returns void
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
declare
    hoy date := kavro_fecha_servidor();
begin
    if p_fecha is null then
        raise exception 'Falta la fecha del movimiento';
    end if;
    perform kavro_revisa_dia(p_fecha, 'el movimiento');
    if p_fecha > hoy then
        raise exception 'La fecha % es posterior a la fecha del servidor (%)', to_char(p_fecha, 'DD/MM/YYYY'),
            to_char(hoy, 'DD/MM/YYYY');
    elsif p_fecha <> hoy and not kavro_tiene_modulo(315) then
        raise exception 'La serie % no tiene permiso para registrar con fecha % (solo con la del día, %)',
            (kavro_usuario_sesion()).serie, to_char(p_fecha, 'DD/MM/YYYY'), to_char(hoy, 'DD/MM/YYYY')
            using errcode = '42501';
    end if;
end $$;

-- Marks the transaction as registered by this database transaction. A
-- transaction id serves one registration: once the database transaction
-- that wrote its first item has committed, no other may add to it (nor to
-- one that already holds items written some other way). The update waits
-- for a concurrent registration of the same id and then finds it registered.
create function kavro_transaccion_abierta(p_transaccion integer) returns void
language plpgsql set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_revisa_modulo(312, 'el registro de movimientos');
    -- Marked already by this database transaction (which holds the row since
    -- it marked it): the row is not written again. Writing it once per item
    -- would leave a chain of row versions that every later item walks, so a
    -- long import would slow down with every line.
    if exists (select 1 from transaccion t
                where t.transaccionid = p_transaccion and t.registradaen = pg_current_xact_id()) then
        return;
    end if;
    update transaccion t set registradaen = pg_current_xact_id()
     where t.transaccionid = p_transaccion
       and (t.registradaen = pg_current_xact_id()
            or (t.registradaen is null
                and not exists (select 1 from folio f where f.referenciaid = t.transaccionid)
                and not exists (select 1 from tabulacion b where b.transaccionid = t.transaccionid)));
    if not found then
        raise exception 'La transacción % ya fue registrada; tome una nueva para registrar otros movimientos',
            coalesce(p_transaccion::text, '');
    end if;
end $$;

-- The folio of a kind for a transaction, made on its first movement: a
-- folio in force of a transaction this database transaction registers. The
-- callers have checked the series, the transaction and the date
-- (kavro_revisa_registro).
create function kavro_folio(p_transaccion integer, p_tipo integer, p_serie text, p_fecha date) returns integer
language plpgsql set search_path = pg_catalog, public, pg_temp as $$
declare
    f folio;
begin
    perform kavro_transaccion_abierta(p_transaccion);
    update transaccion set serie = coalesce(serie, p_serie), fecha = coalesce(fecha, p_fecha)
     where transaccionid = p_transaccion and (serie is null or fecha is null);
    select * into f from folio x where x.referenciaid = p_transaccion and x.tipo = p_tipo for update;
    if not found then
        insert into folio(serie, fecha, tipo, referenciaid) values (p_serie, p_fecha, p_tipo, p_transaccion)
        returning * into f;
    elsif f.cancelado = '1' then
        raise exception 'El folio % está cancelado; no admite más movimientos', f.folio;
    end if;
    return f.folio;
end $$;

-- The checks every writer of a movement or payment makes first: its date,
-- and a transaction no other database transaction has registered.
create function kavro_revisa_registro(p_transaccion integer, p_fecha date) returns void
language plpgsql set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_revisa_fecha(p_fecha);
    perform kavro_transaccion_abierta(p_transaccion);
end $$;

-- A loan of the session's branch: the same rule as the readers that offer
-- loans for a disbursement or a payment.
create function kavro_prestamo_de_sucursal(p_prestamo integer) returns void
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
declare
    p prestamo;
begin
    select * into p from prestamo x where x.prestamoid = p_prestamo;
    if found and p.sucursalid <> (kavro_usuario_sesion()).sucursalid then
        raise exception 'El préstamo % es de otra sucursal', p.referencia;
    end if;
end $$;

-- The checks every movement on a contract shares: the session's own series
-- and transaction, and an open contract of the client, locked for the change.
-- Returns the contract.
create function kavro_revisa_movimiento(p_serie text, p_transaccion integer, p_contrato integer, p_cliente integer)
returns contrato
language plpgsql set search_path = pg_catalog, public, pg_temp as $$
declare
    c contrato;
begin
    perform kavro_serie_propia(p_serie);
    perform kavro_transaccion_propia(p_transaccion);
    select * into c from contrato where contratoid = p_contrato for update;
    if not found then
        raise exception 'El contrato % no existe', p_contrato;
    end if;
    if c.clienteid <> p_cliente then
        raise exception 'El contrato % no pertenece al cliente', c.numero;
    end if;
    if c.estatuscontratoid = 9 then
        raise exception 'El contrato % está cancelado', c.numero;
    end if;
    return c;
end $$;

-- The product a movement names is its contract's own (the program sends the
-- code of the contract it listed).
create function kavro_revisa_producto(c contrato, p_producto text) returns void
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
begin
    if coalesce(trim(p_producto), '') <> trim(c.productopid) then
        raise exception 'El producto % no es el del contrato % (%)', kavro_corto(p_producto),
            kavro_texto_numero(c.numero), trim(c.productopid);
    end if;
end $$;

-- A member's number files a deposit under the group payment's folio: only a
-- member of a group, with a group loan of the session's branch under that
-- number, deposits with it (the guarantee and the fine of a group payment);
-- every other deposit goes with 0.
create function kavro_revisa_socio(p_cliente integer, p_numero integer) returns void
language plpgsql stable set search_path = pg_catalog, public, pg_temp as $$
begin
    if p_numero is null or p_numero < 0 then
        raise exception 'El número de integrante % no es válido', coalesce(p_numero::text, '');
    end if;
    if p_numero > 0 and not exists (select 1 from prestamo x
                                     where x.clienteid = p_cliente and x.grupoid > 0 and x.numero = p_numero
                                       and x.sucursalid = (kavro_usuario_sesion()).sucursalid) then
        raise exception 'El cliente no es el integrante % de un grupo', p_numero;
    end if;
end $$;

-- A loan of the client, locked for the change.
create function kavro_prestamo_del_cliente(p_prestamo integer, p_cliente integer) returns prestamo
language plpgsql set search_path = pg_catalog, public, pg_temp as $$
declare
    p prestamo;
begin
    select * into p from prestamo where prestamoid = p_prestamo for update;
    if not found then
        raise exception 'El préstamo % no existe', p_prestamo;
    end if;
    if p.clienteid <> p_cliente then
        raise exception 'El préstamo % no pertenece al cliente', p.referencia;
    end if;
    return p;
end $$;

create function utransaccionid(p_sucursal integer) returns table(transaccionid integer)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    id integer;
begin
    perform kavro_llamada('utransaccionid', kavro_txt(p_sucursal));
    if not exists (select 1 from sucursal where sucursalid = p_sucursal) then
        raise exception 'La sucursal % no existe', p_sucursal;
    end if;
    perform kavro_sucursal_propia(p_sucursal);
    id := nextval('transaccion_seq');
    insert into transaccion(transaccionid, sucursalid) values (id, p_sucursal);
    return query select id;
end $$;
grant execute on function utransaccionid(integer) to kavro_cajero;

-- The next invoice number, for the series of the session's own user.
create function ffacturasiguiente(p_serie text) returns table(factura integer)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    n integer;
begin
    perform kavro_llamada('ffacturasiguiente', kavro_txt(p_serie));
    perform kavro_serie_propia(p_serie);
    n := nextval('factura_seq');
    insert into factura(factura, serie) values (n, p_serie);
    update usuario set factura = n where serie = p_serie;
    return query select n;
end $$;
grant execute on function ffacturasiguiente(text) to kavro_cajero;

-- A deposit raises the contract's balance. Into an investment contract still
-- waiting for its money it opens the investment.
create function fdeposito(p_transaccion integer, p_cliente integer, p_numero integer, p_contrato integer, p_serie text,
                          p_fecha date, p_producto text, p_importe numeric, p_efectivo numeric, p_concepto text)
returns table(movimientoid integer, folio integer, saldo numeric)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    c contrato;
    f integer;
    m integer;
begin
    perform kavro_llamada('fdeposito', kavro_txt(p_transaccion), kavro_txt(p_cliente), kavro_txt(p_numero),
                          kavro_txt(p_contrato), kavro_txt(p_serie), kavro_txt(p_fecha), kavro_txt(p_producto),
                          kavro_txt(p_importe), kavro_txt(p_efectivo), kavro_txt(p_concepto));
    c := kavro_revisa_movimiento(p_serie, p_transaccion, p_contrato, p_cliente);
    perform kavro_revisa_registro(p_transaccion, p_fecha);
    perform kavro_revisa_importe(p_importe, 'el depósito');
    if p_importe <= 0 then
        raise exception 'El importe del depósito debe ser mayor que cero';
    end if;
    perform kavro_revisa_efectivo(p_efectivo, p_importe, 'el depósito');
    perform kavro_revisa_producto(c, p_producto);
    perform kavro_revisa_socio(p_cliente, p_numero);
    -- The counter's investment rules: a contract waiting for its money opens
    -- with exactly its amount, and an investment once open takes no deposit
    -- (the deposit list leaves investments out, the investment list offers
    -- only contracts still waiting).
    if c.estatuscontratoid = 4 and p_importe <> c.monto then
        raise exception 'La inversión del contrato % se abre con su importe, %; no con %', kavro_texto_numero(c.numero),
            kavro_texto_moneda(c.monto), kavro_texto_moneda(p_importe);
    end if;
    if c.estatuscontratoid <> 4 and exists (select 1 from productop p where p.productopid = c.productopid and p.tipo = 2) then
        raise exception 'La inversión del contrato % ya está abierta; no admite depósitos', kavro_texto_numero(c.numero);
    end if;
    f := kavro_folio(p_transaccion, case when p_numero > 0 then 3 else 2 end, p_serie, p_fecha);
    update contrato x set saldo = x.saldo + p_importe,
                          estatuscontratoid = case when x.estatuscontratoid = 4 then 1 else x.estatuscontratoid end
     where x.contratoid = p_contrato
    returning * into c;
    insert into movimiento(transaccionid, folio, tipomovimiento, clienteid, numero, contratoid, serie, fecha, producto,
                           importe, efectivo, concepto)
    values (p_transaccion, f,
            case when exists (select 1 from productop p where p.productopid = c.productopid and p.tipo = 2) then 'I' else 'D' end,
            p_cliente, p_numero, p_contrato, p_serie, p_fecha, coalesce(p_producto, ''), p_importe,
            coalesce(p_efectivo, 0), coalesce(p_concepto, ''))
    returning movimiento.movimientoid into m;
    return query select m, f, c.saldo;
end $$;
grant execute on function fdeposito(integer, integer, integer, integer, text, date, text, numeric, numeric, text)
    to kavro_cajero;

-- A withdrawal lowers the contract's balance and never below zero. A product
-- that asks for an authorisation needs a code of this client, set to used by
-- this user, that has served no other movement; the withdrawal consumes it.
create function fretiro(p_transaccion integer, p_cliente integer, p_numero integer, p_contrato integer, p_serie text,
                        p_fecha date, p_producto text, p_importe numeric, p_efectivo numeric, p_concepto text,
                        p_autorizacion integer)
returns table(movimientoid integer, folio integer, saldo numeric)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    c contrato;
    f integer;
    m integer;
begin
    perform kavro_llamada('fretiro', kavro_txt(p_transaccion), kavro_txt(p_cliente), kavro_txt(p_numero),
                          kavro_txt(p_contrato), kavro_txt(p_serie), kavro_txt(p_fecha), kavro_txt(p_producto),
                          kavro_txt(p_importe), kavro_txt(p_efectivo), kavro_txt(p_concepto), kavro_txt(p_autorizacion));
    c := kavro_revisa_movimiento(p_serie, p_transaccion, p_contrato, p_cliente);
    perform kavro_revisa_registro(p_transaccion, p_fecha);
    perform kavro_revisa_importe(p_importe, 'el retiro');
    if p_importe <= 0 then
        raise exception 'El importe del retiro debe ser mayor que cero';
    end if;
    perform kavro_revisa_efectivo(p_efectivo, p_importe, 'el retiro');
    perform kavro_revisa_producto(c, p_producto);
    if p_numero is distinct from 0 then
        raise exception 'Un retiro no lleva número de integrante';
    end if;
    -- An investment is not withdrawn at the counter (the withdrawal list
    -- leaves investments out): its money stays until its term.
    if exists (select 1 from productop p where p.productopid = c.productopid and p.tipo = 2) then
        raise exception 'El contrato % es una inversión a plazo (vence el %); no admite retiros en caja',
            kavro_texto_numero(c.numero), to_char(c.fechavencimiento, 'DD/MM/YYYY');
    end if;
    if coalesce(p_autorizacion, 0) <> 0
       or exists (select 1 from productop p where p.productopid = c.productopid and p.requiereautorizacion = '1') then
        if not kavro_autorizacion_libre(p_autorizacion, p_cliente, 0) then
            raise exception 'El retiro del contrato % requiere una clave de autorización válida', c.numero;
        end if;
    end if;
    if c.saldo < p_importe then
        raise exception 'Saldo insuficiente: el contrato % tiene %', c.numero, to_char(c.saldo, 'FM999,999,990.00');
    end if;
    f := kavro_folio(p_transaccion, 2, p_serie, p_fecha);
    update contrato x set saldo = x.saldo - p_importe where x.contratoid = p_contrato returning * into c;
    insert into movimiento(transaccionid, folio, tipomovimiento, clienteid, numero, contratoid, serie, fecha, producto,
                           importe, efectivo, concepto, autorizacionid)
    values (p_transaccion, f, 'R', p_cliente, p_numero, p_contrato, p_serie, p_fecha, coalesce(p_producto, ''), p_importe,
            coalesce(p_efectivo, 0), coalesce(p_concepto, ''), coalesce(p_autorizacion, 0))
    returning movimiento.movimientoid into m;
    if coalesce(p_autorizacion, 0) <> 0 then
        update autorizacion set movimientoid = m where autorizacionid = p_autorizacion;
    end if;
    return query select m, f, c.saldo;
end $$;
grant execute on function fretiro(integer, integer, integer, integer, text, date, text, numeric, numeric, text, integer)
    to kavro_cajero;

create function itabulacion(p_sucursal integer, p_instrumento integer, p_cantidad numeric, p_valor numeric,
                            p_importe numeric, p_texto6 text, p_texto7 text, p_texto8 text, p_transaccion integer)
returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    id integer;
    v_sucursal integer;
    v_instrumento instrumento;
begin
    perform kavro_llamada('itabulacion', kavro_txt(p_sucursal), kavro_txt(p_instrumento), kavro_txt(p_cantidad),
                          kavro_txt(p_valor), kavro_txt(p_importe), kavro_txt(p_texto6), kavro_txt(p_texto7),
                          kavro_txt(p_texto8), kavro_txt(p_transaccion));
    v_sucursal := kavro_transaccion_propia(p_transaccion);
    select * into v_instrumento from instrumento where instrumentoid = p_instrumento;
    if not found then
        raise exception 'El instrumento % no existe', p_instrumento;
    end if;
    if not exists (select 1 from sucursal where sucursalid = p_sucursal) then
        raise exception 'La sucursal % no existe', p_sucursal;
    end if;
    if p_sucursal <> v_sucursal then
        raise exception 'La sucursal % no es la de la transacción %', p_sucursal, p_transaccion;
    end if;
    perform kavro_revisa_importe(p_valor, 'la pieza');
    perform kavro_revisa_importe(p_importe, 'la línea del arqueo');
    if kavro_falla_importe(p_cantidad) is not null or p_cantidad = 0 or p_cantidad <> trunc(p_cantidad) then
        raise exception 'La cantidad de piezas % no es un número entero distinto de cero', coalesce(p_cantidad::text, '');
    end if;
    -- Cash goes at its face value; a cheque or a transfer is one piece of
    -- its own amount, received or handed out.
    if v_instrumento.valor > 0 and p_valor <> v_instrumento.valor then
        raise exception 'El valor % no es el de %', p_valor, v_instrumento.nombre;
    end if;
    if v_instrumento.valor = 0 and abs(p_cantidad) <> 1 then
        raise exception 'Una línea de % lleva una sola pieza', v_instrumento.nombre;
    end if;
    if v_instrumento.valor = 0 and p_valor <= 0 then
        raise exception 'Una línea de % lleva un importe mayor que cero', v_instrumento.nombre;
    end if;
    if p_importe <> p_cantidad * p_valor then
        raise exception 'El importe % de la línea no es % por %', p_importe, p_cantidad, p_valor;
    end if;
    perform kavro_transaccion_abierta(p_transaccion);
    insert into tabulacion(sucursalid, instrumentoid, cantidad, valor, importe, texto6, texto7, texto8, transaccionid)
    values (p_sucursal, p_instrumento, p_cantidad, p_valor, p_importe, coalesce(p_texto6, ''), coalesce(p_texto7, ''),
            coalesce(p_texto8, ''), p_transaccion)
    returning tabulacionid into id;
    return id;
end $$;
grant execute on function itabulacion(integer, integer, numeric, numeric, numeric, text, text, text, integer)
    to kavro_cajero;

-- Pays out the next part of a loan's disbursement schedule into a savings
-- contract of the borrower: each part once, for its own amount. The loan is
-- disbursed when no part is left. A later part bears interest from its own
-- day: what the loan owes of interest and late interest up to that day is
-- carried on the loan, so the part adds its amount to the dues of that day
-- and nothing more; its schedule row keeps what it replaced, for its
-- cancellation.
create function fdispersacredito(p_transaccion integer, p_cliente integer, p_numero integer, p_contrato integer,
                                 p_serie text, p_fecha date, p_producto text, p_importe numeric, p_efectivo numeric,
                                 p_prestamo integer, p_monto numeric)
returns table(movimientoid integer, folio integer, saldo numeric)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    p prestamo;
    c contrato;
    mi ministracion;
    f integer;
    m integer;
    d record;
begin
    perform kavro_llamada('fdispersacredito', kavro_txt(p_transaccion), kavro_txt(p_cliente), kavro_txt(p_numero),
                          kavro_txt(p_contrato), kavro_txt(p_serie), kavro_txt(p_fecha), kavro_txt(p_producto),
                          kavro_txt(p_importe), kavro_txt(p_efectivo), kavro_txt(p_prestamo), kavro_txt(p_monto));
    c := kavro_revisa_movimiento(p_serie, p_transaccion, p_contrato, p_cliente);
    perform kavro_prestamo_de_sucursal(p_prestamo);
    perform kavro_revisa_registro(p_transaccion, p_fecha);
    perform kavro_revisa_importe(coalesce(p_importe, 0), 'la dispersión');
    perform kavro_revisa_importe(coalesce(p_efectivo, 0), 'el efectivo de la dispersión');
    perform kavro_revisa_importe(p_monto, 'la ministración');
    -- What a disbursement pays out is its part of the schedule (monto): an
    -- amount or cash beside it would be undone by a cancellation without
    -- ever having been paid in.
    if coalesce(p_importe, 0) <> 0 or coalesce(p_efectivo, 0) <> 0 then
        raise exception 'Una dispersión no lleva importe ni efectivo, solo el monto de su ministración';
    end if;
    -- A loan is paid out only into the borrower's credit account (product
    -- AA), the one contract the disbursement dialogs offer; the program
    -- files it under product 00.
    if trim(c.productopid) <> 'AA' then
        raise exception 'El préstamo se dispersa a la cuenta de crédito (AA) del cliente, no al contrato %',
            kavro_texto_numero(c.numero);
    end if;
    if coalesce(p_producto, '') <> '00' then
        perform kavro_revisa_producto(c, p_producto);
    end if;
    p := kavro_prestamo_del_cliente(p_prestamo, p_cliente);
    select * into mi from ministracion x where x.prestamoid = p_prestamo and x.dispersada = 0
     order by x.noministracion limit 1 for update;
    if not found then
        raise exception 'El préstamo % ya fue dispersado', p.referencia;
    end if;
    if mi.monto <> p_monto then
        raise exception 'El monto % no corresponde a la ministración % del préstamo % (%)',
            to_char(p_monto, 'FM999,999,990.00'), mi.noministracion, p.referencia, to_char(mi.monto, 'FM999,999,990.00');
    end if;
    if p.fechadispersion is not null then
        if p_fecha < coalesce(greatest(p.fechaultimoabono, p.fechaintereses), p.fechadispersion) then
            raise exception 'La dispersión del préstamo % con fecha % es anterior a su último movimiento (%)',
                p.referencia, to_char(p_fecha, 'DD/MM/YYYY'),
                to_char(coalesce(greatest(p.fechaultimoabono, p.fechaintereses), p.fechadispersion), 'DD/MM/YYYY');
        end if;
        select * into d from kavro_calculo_prestamo(p, p_fecha);
    end if;
    f := kavro_folio(p_transaccion, 1, p_serie, p_fecha);
    update ministracion x set dispersada = 1, transaccionid = p_transaccion,
                              interesadeudadoanterior = p.interesadeudado,
                              moratorioadeudadoanterior = p.moratorioadeudado,
                              fechainteresesanterior = p.fechaintereses
     where x.ministracionid = mi.ministracionid;
    if p.fechadispersion is not null then
        update prestamo x set interesadeudado = d.interes, moratorioadeudado = d.moratorio, fechaintereses = p_fecha
         where x.prestamoid = p_prestamo;
    end if;
    update prestamo x set saldocapital = x.saldocapital + p_monto,
                          fechadispersion = coalesce(x.fechadispersion, p_fecha),
                          estatusprestamoid = 2,
                          dispersado = case when exists (select 1 from ministracion y
                                                          where y.prestamoid = p_prestamo and y.dispersada = 0)
                                            then '0' else '1' end
     where x.prestamoid = p_prestamo;
    update contrato x set saldo = x.saldo + p_monto where x.contratoid = p_contrato returning * into c;
    insert into movimiento(transaccionid, folio, tipomovimiento, clienteid, numero, contratoid, serie, fecha, producto,
                           importe, efectivo, prestamoid, ministracionid, monto)
    values (p_transaccion, f, 'M', p_cliente, p_numero, p_contrato, p_serie, p_fecha, coalesce(p_producto, ''),
            coalesce(p_importe, 0), coalesce(p_efectivo, 0), p_prestamo, mi.ministracionid, p_monto)
    returning movimiento.movimientoid into m;
    return query select m, f, c.saldo;
end $$;
grant execute on function fdispersacredito(integer, integer, integer, integer, text, date, text, numeric, numeric,
                                           integer, numeric) to kavro_cajero;

-- How a payment on a loan is split: the bonuses come off the interests
-- first; the payment then goes to the collection cost, the late interest and
-- the ordinary interest, each with its VAT at tasa (a fraction: 0.16), and
-- what is left to capital up to the capital balance. The VAT of every part,
-- paid in full or in part, is round(part * tasa) to the cent, halves up: the
-- rule the dues use too. A part paid only in part takes the largest base b
-- from round(P / (1 + tasa)) down for which b + its VAT fit in what is left
-- of the payment and the VAT still owed on the rest, round((owed - b) *
-- tasa), is no less than the VAT owed before less the VAT paid: so a
-- payment never lowers what the loan owes by more than it pays. What the
-- part cannot take goes on to the next one, and finally to capital. The
-- total is what was applied, never more than the payment.
create function kavro_reparte_abono(p_saldo numeric, p_tasa numeric, p_gastos numeric, p_moratorio numeric,
                                    p_interes numeric, p_bonint numeric, p_bonmor numeric, p_pago numeric,
                                    out capital numeric, out interes numeric, out moratorio numeric,
                                    out gastoscobranza numeric, out iva numeric, out total numeric)
language plpgsql set search_path = pg_catalog, public, pg_temp as $$
declare
    resto numeric := p_pago;
    partes numeric[] := array[0, 0, 0];   -- collection cost, late interest, interest
    debe numeric[] := array[p_gastos, greatest(0, p_moratorio - p_bonmor), greatest(0, p_interes - p_bonint)];
    parte numeric;
    base numeric;
    i integer;
begin
    iva := 0;
    for i in 1 .. 3 loop
        if debe[i] > 0 and resto > 0 then
            parte := debe[i] + round(debe[i] * p_tasa, 2);
            if parte <= resto then
                partes[i] := debe[i];
                iva := iva + (parte - debe[i]);
                resto := resto - parte;
            else
                base := least(debe[i], round(resto / (1 + p_tasa), 2), resto);
                while base > 0 and (base + round(base * p_tasa, 2) > resto
                                    or round(debe[i] * p_tasa, 2) - round((debe[i] - base) * p_tasa, 2)
                                       > round(base * p_tasa, 2)) loop
                    base := base - 0.01;
                end loop;
                partes[i] := base;
                iva := iva + round(base * p_tasa, 2);
                resto := resto - base - round(base * p_tasa, 2);
            end if;
        end if;
    end loop;
    capital := least(p_saldo, resto);
    interes := partes[3];
    moratorio := partes[2];
    gastoscobranza := partes[1];
    total := capital + interes + moratorio + gastoscobranza + iva;
end $$;
revoke execute on function kavro_reparte_abono(numeric, numeric, numeric, numeric, numeric, numeric, numeric, numeric)
    from public;

-- A loan payment lowers the capital balance by its capital; the loan is paid
-- off when nothing is left. Only a current loan takes payments, under an
-- invoice handed to the session's series for this transaction. Its parts
-- must be the server's own split of its total over what the loan owes on its
-- date (kavro_calculo_prestamo, kavro_reparte_abono), computed with the loan
-- locked, and the total no more than what settles the loan: a split made on
-- figures another payment has since changed is refused. Interest and late
-- interest the payment leaves unpaid stay owed on the loan. A bonus needs the
-- loan's own code, set to used by this user, and no more than it allows; the
-- payment consumes the code. The payment row keeps what it replaced on the
-- loan, for its cancellation.
create function fabonoprestamo(p_transaccion integer, p_cliente integer, p_numero integer, p_campo4 integer,
                               p_prestamo integer, p_serie text, p_fecha date, p_capital numeric, p_interes numeric,
                               p_moratorio numeric, p_iva numeric, p_total numeric, p_totalrecibido numeric,
                               p_factura integer, p_bonint numeric, p_bonmor numeric, p_autorizacion integer)
returns table(abonoid integer, folio integer, saldocapital numeric)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    p prestamo;
    anterior prestamo;
    c record;
    r record;
    a autorizacion;
    fa factura;
    f integer;
    id integer;
begin
    perform kavro_llamada('fabonoprestamo', kavro_txt(p_transaccion), kavro_txt(p_cliente), kavro_txt(p_numero),
                          kavro_txt(p_campo4), kavro_txt(p_prestamo), kavro_txt(p_serie), kavro_txt(p_fecha),
                          kavro_txt(p_capital), kavro_txt(p_interes), kavro_txt(p_moratorio), kavro_txt(p_iva),
                          kavro_txt(p_total), kavro_txt(p_totalrecibido), kavro_txt(p_factura), kavro_txt(p_bonint),
                          kavro_txt(p_bonmor), kavro_txt(p_autorizacion));
    perform kavro_serie_propia(p_serie);
    perform kavro_transaccion_propia(p_transaccion);
    perform kavro_prestamo_de_sucursal(p_prestamo);
    perform kavro_revisa_registro(p_transaccion, p_fecha);
    if p_factura is null or p_factura < 1 then
        raise exception 'El abono no tiene número de factura';
    end if;
    select * into fa from factura x where x.factura = p_factura for update;
    if not found or fa.serie <> p_serie then
        raise exception 'La factura % no fue emitida para la serie %', p_factura, p_serie;
    end if;
    if fa.transaccionid is not null and fa.transaccionid <> p_transaccion then
        raise exception 'La factura % ya es de la transacción %', p_factura, fa.transaccionid;
    end if;
    p := kavro_prestamo_del_cliente(p_prestamo, p_cliente);
    -- A member's number files the payment under the group payment's folio:
    -- only a member's payment on a group loan carries it, its own number.
    if coalesce(p_numero, 0) <> 0 and (p_numero < 0 or p.grupoid <= 0 or p.numero <> p_numero) then
        raise exception 'El préstamo % no es del integrante % de un grupo', p.referencia, p_numero;
    end if;
    if p.fechadispersion is null or p.estatusprestamoid = 1 then
        raise exception 'El préstamo % no ha sido dispersado', p.referencia;
    end if;
    if p.estatusprestamoid = 3 or p.saldocapital = 0 then
        raise exception 'El préstamo % está liquidado', p.referencia;
    end if;
    perform kavro_revisa_importe(p_capital, 'capital');
    perform kavro_revisa_importe(p_interes, 'interés');
    perform kavro_revisa_importe(p_moratorio, 'interés moratorio');
    perform kavro_revisa_importe(p_iva, 'IVA');
    perform kavro_revisa_importe(p_total, 'total');
    perform kavro_revisa_importe(p_totalrecibido, 'total recibido');
    perform kavro_revisa_importe(p_bonint, 'bonificación de interés');
    perform kavro_revisa_importe(p_bonmor, 'bonificación de interés moratorio');
    if least(p_capital, p_interes, p_moratorio, p_iva, p_total, p_totalrecibido, p_bonint, p_bonmor) < 0 then
        raise exception 'Los importes del abono no pueden ser negativos';
    end if;
    if p_total <= 0 then
        raise exception 'El abono al préstamo % no tiene importe', p.referencia;
    end if;
    if p_capital > p.saldocapital then
        raise exception 'El capital % pasa del saldo del préstamo % (%)', to_char(p_capital, 'FM999,999,990.00'),
            p.referencia, to_char(p.saldocapital, 'FM999,999,990.00');
    end if;
    if p_total < p_capital + p_interes + p_moratorio + p_iva then
        raise exception 'El total % del abono es menor que la suma de capital, intereses e IVA (%)',
            to_char(p_total, 'FM999,999,990.00'), to_char(p_capital + p_interes + p_moratorio + p_iva, 'FM999,999,990.00');
    end if;
    if p_bonint > 0 or p_bonmor > 0 or coalesce(p_autorizacion, 0) <> 0 then
        if not kavro_autorizacion_libre(p_autorizacion, p_cliente, p_prestamo) then
            raise exception 'La bonificación del préstamo % requiere una clave de autorización válida', p.referencia;
        end if;
        select * into a from autorizacion x where x.autorizacionid = p_autorizacion;
        if p_bonint > a.bonificacioninteres or p_bonmor > a.bonificacionmoratorio then
            raise exception 'La bonificación del préstamo % requiere una clave de autorización válida', p.referencia;
        end if;
    end if;
    -- The split the server makes of this total, VAT charged when VAT is due.
    select * into c from kavro_calculo_prestamo(p, p_fecha);
    select * into r from kavro_reparte_abono(p.saldocapital, case when c.iva > 0 then c.tasaiva / 100 else 0 end, 0,
                                             c.moratorio, c.interes, p_bonint, p_bonmor, p_total);
    if r.total < p_total then
        raise exception 'El abono de % pasa de lo que liquida el préstamo % el % (%)',
            kavro_texto_moneda(p_total), p.referencia, to_char(p_fecha, 'DD/MM/YYYY'), kavro_texto_moneda(r.total);
    end if;
    if (p_capital, p_interes, p_moratorio, p_iva) is distinct from (r.capital, r.interes, r.moratorio, r.iva) then
        raise exception 'El abono de % al préstamo % no corresponde a lo que debe el %: van % de interés, % de moratorio, % de IVA y % de capital; vuelva a calcular el abono',
            kavro_texto_moneda(p_total), p.referencia, to_char(p_fecha, 'DD/MM/YYYY'), kavro_texto_moneda(r.interes),
            kavro_texto_moneda(r.moratorio), kavro_texto_moneda(r.iva), kavro_texto_moneda(r.capital);
    end if;
    f := kavro_folio(p_transaccion, case when p_numero > 0 then 3 else 2 end, p_serie, p_fecha);
    update factura x set transaccionid = p_transaccion where x.factura = p_factura;
    anterior := p;
    update prestamo x set saldocapital = x.saldocapital - p_capital,
                          interesadeudado = c.interes - least(p_bonint, c.interes) - p_interes,
                          moratorioadeudado = c.moratorio - least(p_bonmor, c.moratorio) - p_moratorio,
                          totalpagado = x.totalpagado + p_total,
                          interespagado = x.interespagado + p_interes,
                          fechaultimoabono = greatest(coalesce(x.fechaultimoabono, p_fecha), p_fecha),
                          pagosrealizados = x.pagosrealizados + 1,
                          estatusprestamoid = case when x.saldocapital - p_capital = 0 then 3 else x.estatusprestamoid end,
                          fechaliquidacion = case when x.saldocapital - p_capital = 0 then p_fecha else x.fechaliquidacion end
     where x.prestamoid = p_prestamo
    returning * into p;
    insert into abono(transaccionid, folio, clienteid, numero, campo4, prestamoid, serie, fecha, capital, interes, moratorio,
                      iva, total, totalrecibido, factura, bonificacioninteres, bonificacionmoratorio, autorizacionid,
                      ultimoabonoanterior, interesadeudadoanterior, moratorioadeudadoanterior)
    values (p_transaccion, f, p_cliente, p_numero, p_campo4, p_prestamo, p_serie, p_fecha, p_capital, p_interes,
            p_moratorio, p_iva, p_total, p_totalrecibido, p_factura, least(p_bonint, c.interes),
            least(p_bonmor, c.moratorio), coalesce(p_autorizacion, 0),
            anterior.fechaultimoabono, anterior.interesadeudado, anterior.moratorioadeudado)
    returning abono.abonoid into id;
    if coalesce(p_autorizacion, 0) <> 0 then
        update autorizacion x set abonoid = id where x.autorizacionid = p_autorizacion;
    end if;
    return query select id, f, p.saldocapital;
end $$;
grant execute on function fabonoprestamo(integer, integer, integer, integer, integer, text, date, numeric, numeric,
                                         numeric, numeric, numeric, numeric, integer, numeric, numeric, integer)
    to kavro_cajero;

-- The folio text of a registered transaction: its series and first folio, and
-- the last one when it has several.
create function sfoliotransaccion(p_transaccion integer) returns table(folio text)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('sfoliotransaccion', kavro_txt(p_transaccion));
    return query
        select 'Folio ' || min(f.serie) || '-' || kavro_texto_numero(min(f.folio)) ||
               case when count(*) > 1 then ' a ' || kavro_texto_numero(max(f.folio)) else '' end
          from folio f where f.referenciaid = p_transaccion
        having count(*) > 0;
end $$;
grant execute on function sfoliotransaccion(integer) to kavro_cajero;

create function ftransaccionfolioinicial(p_transaccion integer) returns table(folioinicial integer)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('ftransaccionfolioinicial', kavro_txt(p_transaccion));
    return query select min(f.folio) from folio f where f.referenciaid = p_transaccion having count(*) > 0;
end $$;
grant execute on function ftransaccionfolioinicial(integer) to kavro_cajero;

-- The cash of a registered transaction is the cash its count says. When the
-- database transaction commits, the cash of its deposits and investments,
-- in the order they were written, must be the count's net cash (the bills
-- and coins received less those handed out, cheques and transfers apart, cut
-- to whole units as the screen cuts it, or whole with its cents) spread as
-- the cashier screen spreads it: each takes its
-- whole amount while the cash lasts, the rest of it what is left; with no
-- cash left, or none counted, nothing. (A withdrawal keeps the cash it was
-- captured with, which nothing reads; a disbursement carries none.) So the
-- month's cash deposits and the anti-money-laundering alert
-- follow what was counted, whatever a caller declared.
--
-- Rows that no writer of the counter registered (the loader's, the test
-- admin's) are not checked. The check runs once per transaction: the ids of the last movement and
-- count line it saw are kept on the transaction, and a row written after
-- them (a session that made the constraint immediate) checks again.
alter table transaccion add column efectivorevisado xid8,
                        add column efectivohastamovimiento integer,
                        add column efectivohastatabulacion integer;

create function kavro_efectivo_contado() returns trigger
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    t transaccion;
    neto numeric;
    resto numeric;
    esperado numeric;
    m record;
    hastam integer;
    hastat integer;
    total numeric;
    falla text;
    primera text;
begin
    select * into t from transaccion x where x.transaccionid = new.transaccionid;
    -- Only what the counter's writers registered in this database
    -- transaction (they mark it, kavro_transaccion_abierta); the loader's and
    -- the test admin's own rows are not a registration.
    if t.registradaen is distinct from pg_current_xact_id() then
        return null;
    end if;
    if t.efectivorevisado = pg_current_xact_id() then
        -- Each branch reads the column of its own table only.
        if tg_table_name = 'movimiento' then
            if new.movimientoid <= t.efectivohastamovimiento then
                return null;
            end if;
        elsif new.tabulacionid <= t.efectivohastatabulacion then
            return null;
        end if;
    end if;
    select coalesce(sum(b.importe), 0) into neto
      from tabulacion b join instrumento i on i.instrumentoid = b.instrumentoid
     where b.transaccionid = t.transaccionid and i.valor > 0;
    select coalesce(max(b.tabulacionid), 0) into hastat from tabulacion b where b.transaccionid = t.transaccionid;
    -- The screen spreads the count's cash in whole units; the count's exact
    -- cash (its cents too) is as true a reading of it.
    foreach total in array array[trunc(neto), neto] loop
        resto := greatest(total, 0);
        hastam := 0;
        falla := null;
        for m in select x.movimientoid, x.tipomovimiento, x.importe, x.efectivo, x.contratoid
                   from movimiento x where x.transaccionid = t.transaccionid order by x.movimientoid loop
            hastam := m.movimientoid;
            continue when m.tipomovimiento not in ('D', 'I');
            esperado := least(resto, m.importe);
            resto := resto - esperado;
            if m.efectivo <> esperado then
                falla := coalesce(falla, format('el movimiento al contrato %s lleva %s y el conteo de billetes y monedas (%s) le da %s',
                    (select kavro_texto_numero(k.numero) from contrato k where k.contratoid = m.contratoid),
                    kavro_texto_moneda(m.efectivo), kavro_texto_moneda(neto), kavro_texto_moneda(esperado)));
            end if;
        end loop;
        exit when falla is null;
        primera := coalesce(primera, falla);
    end loop;
    if falla is not null then
        raise exception 'El efectivo de los movimientos de la transacción % no es el del arqueo: %', t.transaccionid,
            primera;
    end if;
    update transaccion x set efectivorevisado = pg_current_xact_id(), efectivohastamovimiento = hastam,
                             efectivohastatabulacion = hastat
     where x.transaccionid = t.transaccionid;
    return null;
end $$;

create constraint trigger movimiento_efectivo_contado after insert on movimiento
    deferrable initially deferred for each row execute function kavro_efectivo_contado();
create constraint trigger tabulacion_efectivo_contado after insert on tabulacion
    deferrable initially deferred for each row execute function kavro_efectivo_contado();
