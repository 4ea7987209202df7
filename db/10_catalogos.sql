-- The reference catalogues: accounts, branches (one schema each), users and
-- their series, savings and loan products, payment instruments and the
-- collection events, with the readers the program loads after login.

create table cuenta (
    cuenta varchar(40) primary key,
    descripcion varchar(40) not null default '',
    descripcionlarga varchar(121) not null default '',
    nivel integer not null default 0,
    cuentapadre integer not null default 0,
    naturalezaid integer not null default 0,
    rubro varchar(11) not null default '',
    afectable integer not null default 0,
    naturaleza integer not null default 0,
    entero9 integer not null default 0,
    entero10 integer not null default 0
);

create table sucursal (
    sucursalid integer primary key,
    empresaid integer not null default 0,
    zonaid integer not null default 0,
    regionid integer not null default 0,
    gerenteid integer not null default 0,
    nombre varchar(50) not null default '',
    calle varchar(50) not null default '',
    colonia varchar(50) not null default '',
    ciudad varchar(50) not null default '',
    estado varchar(50) not null default '',
    clave varchar(10) not null default '' unique,
    telefono varchar(11) not null default '',
    entero12 integer not null default 0,
    encabezado varchar(80) not null default '',
    rfc varchar(20) not null default '',
    texto15 varchar(80) not null default '',
    texto16 varchar(80) not null default '',
    claveinicial varchar(7) not null default '',
    entero18 integer not null default 0,
    entero19 integer not null default 0,
    real20 numeric(12,4) not null default 0,
    iva numeric(12,4) not null default 0,
    real22 numeric(12,4) not null default 0,
    importe23 numeric(14,2) not null default 0,
    importe24 numeric(14,2) not null default 0,
    columna25 varchar(10) not null default '',
    importe26 numeric(14,2) not null default 0,
    texto27 varchar(203) not null default '',
    entero28 integer not null default 0,
    texto29 varchar(23) not null default '',
    entero30 integer not null default 0,
    texto31 varchar(80) not null default '',
    texto32 varchar(80) not null default '',
    texto33 varchar(80) not null default '',
    texto34 varchar(80) not null default '',
    texto35 varchar(23) not null default '',
    entero36 integer not null default 0,
    entero37 integer not null default 0,
    entero38 integer not null default 0,
    importe39 numeric(14,2) not null default 0
);

create table usuario (
    serie varchar(3) primary key,
    sucursalid integer not null default 0,
    nivel integer not null default 0,
    activo integer not null default 0,
    usuario varchar(40) not null default '' unique,
    puesto varchar(20) not null default '',
    nombre varchar(81) not null default '',
    factura integer not null default 0,
    entero8 integer not null default 0,
    alta date not null default date '1900-01-01',
    indicador10 char(1) not null default '0'
);

create table productop (
    productopid varchar(4) primary key,
    texto1 varchar(40) not null default '',
    texto2 varchar(40) not null default '',
    texto3 varchar(40) not null default '',
    texto4 varchar(40) not null default '',
    texto5 varchar(40) not null default '',
    texto6 varchar(40) not null default '',
    tipo integer not null default 0,
    texto8 varchar(4) not null default '',
    nombre varchar(40) not null default '',
    indicador10 char(1) not null default '0',
    indicador11 char(1) not null default '0',
    indicador12 char(1) not null default '0',
    indicador13 char(1) not null default '0',
    indicador14 char(1) not null default '0',
    indicador15 char(1) not null default '0',
    importe16 numeric(14,2) not null default 0,
    entero17 integer not null default 0,
    entero18 integer not null default 0,
    importe19 numeric(14,2) not null default 0,
    importe20 numeric(14,2) not null default 0,
    entero21 integer not null default 0,
    indicador22 char(1) not null default '0',
    texto23 varchar(40) not null default '',
    texto24 varchar(40) not null default '',
    requiereautorizacion char(1) not null default '0',
    indicador26 char(1) not null default '0'
);

create table productoa (
    productoaid varchar(4) primary key,
    texto1 varchar(40) not null default '',
    texto2 varchar(40) not null default '',
    texto3 varchar(40) not null default '',
    texto4 varchar(40) not null default '',
    texto5 varchar(40) not null default '',
    texto6 varchar(40) not null default '',
    texto7 varchar(40) not null default '',
    texto8 varchar(40) not null default '',
    texto9 varchar(40) not null default '',
    texto10 varchar(40) not null default '',
    texto11 varchar(40) not null default '',
    texto12 varchar(40) not null default '',
    texto13 varchar(40) not null default '',
    texto14 varchar(40) not null default '',
    texto15 varchar(40) not null default '',
    texto16 varchar(40) not null default '',
    texto17 varchar(40) not null default '',
    texto18 varchar(40) not null default '',
    texto19 varchar(40) not null default '',
    texto20 varchar(40) not null default '',
    texto21 varchar(40) not null default '',
    texto22 varchar(40) not null default '',
    entero23 integer not null default 0,
    entero24 integer not null default 0,
    entero25 integer not null default 0,
    entero26 integer not null default 0,
    entero27 integer not null default 0,
    texto28 varchar(7) not null default '',
    entero29 integer not null default 0,
    nombre varchar(43) not null default '',
    importe31 numeric(14,2) not null default 0,
    importe32 numeric(14,2) not null default 0,
    entero33 integer not null default 0,
    entero34 integer not null default 0,
    indicador35 char(1) not null default '0',
    indicador36 char(1) not null default '0',
    indicador37 char(1) not null default '0',
    importe38 numeric(14,2) not null default 0,
    entero39 integer not null default 0,
    importe40 numeric(14,2) not null default 0,
    importe41 numeric(14,2) not null default 0,
    entero42 integer not null default 0,
    indicador43 char(1) not null default '0',
    entero44 integer not null default 0,
    indicador45 char(1) not null default '0'
);

create table instrumento (
    instrumentoid integer primary key,
    nombre varchar(51) not null default '',
    valor numeric(14,2) not null default 0
);

create table evento (
    eventoid integer primary key,
    tipo integer not null default 0,
    nombre varchar(43) not null default '',
    entero3 integer not null default 0,
    entero4 integer not null default 0,
    entero5 integer not null default 0,
    entero6 integer not null default 0,
    entero7 integer not null default 0
);

create function scatalogo(p text) returns setof cuenta
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('scatalogo', kavro_txt(p));
    return query select cuenta, descripcion, descripcionlarga, nivel, cuentapadre, naturalezaid, rubro, afectable, naturaleza, entero9, entero10 from cuenta
                  where p is null or cuenta = p
                  order by 1;
end $$;
grant execute on function scatalogo(text) to kavro_cajero;

create function ssucursal(p integer) returns setof sucursal
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('ssucursal', kavro_txt(p));
    return query select sucursalid, empresaid, zonaid, regionid, gerenteid, nombre, calle, colonia, ciudad, estado, clave, telefono, entero12, encabezado, rfc, texto15, texto16, claveinicial, entero18, entero19, real20, iva, real22, importe23, importe24, columna25, importe26, texto27, entero28, texto29, entero30, texto31, texto32, texto33, texto34, texto35, entero36, entero37, entero38, importe39 from sucursal
                  where p is null or sucursalid = p
                  order by 1;
end $$;
grant execute on function ssucursal(integer) to kavro_cajero;

create function ssucursal(p text) returns setof sucursal
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('ssucursal', kavro_txt(p));
    return query select sucursalid, empresaid, zonaid, regionid, gerenteid, nombre, calle, colonia, ciudad, estado, clave, telefono, entero12, encabezado, rfc, texto15, texto16, claveinicial, entero18, entero19, real20, iva, real22, importe23, importe24, columna25, importe26, texto27, entero28, texto29, entero30, texto31, texto32, texto33, texto34, texto35, entero36, entero37, entero38, importe39 from sucursal
                  where p is null or clave = p
                  order by 1;
end $$;
grant execute on function ssucursal(text) to kavro_cajero;

create function susuario(p text) returns setof usuario
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('susuario', kavro_txt(p));
    return query select serie, sucursalid, nivel, activo, usuario, puesto, nombre, factura, entero8, alta, indicador10 from usuario
                  where p is null or serie = p
                  order by 1;
end $$;
grant execute on function susuario(text) to kavro_cajero;

create function sproductop(p text) returns setof productop
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('sproductop', kavro_txt(p));
    return query select productopid, texto1, texto2, texto3, texto4, texto5, texto6, tipo, texto8, nombre, indicador10, indicador11, indicador12, indicador13, indicador14, indicador15, importe16, entero17, entero18, importe19, importe20, entero21, indicador22, texto23, texto24, requiereautorizacion, indicador26 from productop
                  where p is null or productopid = p
                  order by 1;
end $$;
grant execute on function sproductop(text) to kavro_cajero;

create function sproductoa(p text) returns setof productoa
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('sproductoa', kavro_txt(p));
    return query select productoaid, texto1, texto2, texto3, texto4, texto5, texto6, texto7, texto8, texto9, texto10, texto11, texto12, texto13, texto14, texto15, texto16, texto17, texto18, texto19, texto20, texto21, texto22, entero23, entero24, entero25, entero26, entero27, texto28, entero29, nombre, importe31, importe32, entero33, entero34, indicador35, indicador36, indicador37, importe38, entero39, importe40, importe41, entero42, indicador43, entero44, indicador45 from productoa
                  where p is null or productoaid = p
                  order by 1;
end $$;
grant execute on function sproductoa(text) to kavro_cajero;

create function sinstrumento(p integer) returns setof instrumento
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('sinstrumento', kavro_txt(p));
    return query select instrumentoid, nombre, valor from instrumento
                  where p is null or instrumentoid = p
                  order by 1;
end $$;
grant execute on function sinstrumento(integer) to kavro_cajero;

create function sevento(p integer) returns setof evento
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('sevento', kavro_txt(p));
    return query select eventoid, tipo, nombre, entero3, entero4, entero5, entero6, entero7 from evento
                  where p is null or eventoid = p
                  order by 1;
end $$;
grant execute on function sevento(integer) to kavro_cajero;
-- Branches: each one has a schema of its own, named by its code in lower case.
create schema suc01;
create schema suc02;
create schema suc03;
grant usage on schema suc01, suc02, suc03 to kavro_cajero;

insert into sucursal(sucursalid, empresaid, zonaid, nombre, calle, colonia, ciudad, estado, clave, telefono,
                     encabezado, rfc, claveinicial, iva, columna25) values
 (1, 1, 1, 'Sucursal Centro', 'Av. Juárez 120', 'Centro', 'Oaxaca de Juárez', 'Oaxaca', 'SUC01', '9515140000',
  'Caja Popular Kavro S.C. de A.P. de R.L. de C.V. - Sucursal Centro', 'CPK010101AB1', '01', 16.00, 'no leída'),
 (2, 1, 1, 'Sucursal Norte', 'Calz. Porfirio Díaz 45', 'Reforma', 'Oaxaca de Juárez', 'Oaxaca', 'SUC02', '9515150000',
  'Caja Popular Kavro S.C. de A.P. de R.L. de C.V. - Sucursal Norte', 'CPK010101AB1', '02', 16.00, 'no leída'),
 (3, 1, 2, 'Sucursal Tlacolula', 'Av. 2 de Abril 8', 'Centro', 'Tlacolula de Matamoros', 'Oaxaca', 'SUC03', '9515620000',
  'Caja Popular Kavro S.C. de A.P. de R.L. de C.V. - Sucursal Tlacolula', 'CPK010101AB1', '03', 16.00, 'no leída');

-- Users: the series code of each cashier and the login role it signs in with.
insert into usuario(serie, sucursalid, nivel, activo, usuario, puesto, nombre, factura, alta, indicador10) values
 ('A01', 1, 1, 1, 'cajero1', 'Cajera', 'María Fernanda Núñez Peña', 0, '2024-01-15', '1'),
 ('A02', 1, 1, 1, 'cajero2', 'Cajero', 'José Ángel Ruiz Cortés', 0, '2024-03-01', '1'),
 ('B01', 2, 2, 1, 'cajero3', 'Gerente', 'Sofía Ibáñez Orozco', 0, '2023-06-10', '1'),
 ('C01', 3, 1, 0, 'exempleado', 'Cajero', 'Raúl Méndez Castañeda', 0, '2020-02-02', '0');

-- Savings products: tipo 2 are investments (no deposits or withdrawals from
-- the counter); "Ahorro programado" asks for an authorisation to withdraw;
-- loans are paid out into the client's "AA" account.
insert into productop(productopid, texto1, tipo, texto8, nombre, importe16, requiereautorizacion) values
 ('01', 'AHORRO', 1, 'AV', 'Ahorro a la vista', 50.00, '0'),
 ('02', 'AHORRO', 1, 'AI', 'Ahorro infantil', 20.00, '0'),
 ('03', 'INVERSION', 2, 'IP', 'Inversión a plazo fijo', 1000.00, '0'),
 ('04', 'AHORRO', 1, 'AP', 'Ahorro programado', 100.00, '1'),
 ('AA', 'AHORRO', 1, 'AA', 'Cuenta de crédito', 0, '0');

insert into productoa(productoaid, texto1, texto28, nombre, importe31, importe32) values
 ('I1', 'INDIVIDUAL', 'IND', 'Crédito individual productivo', 1000.00, 50000.00),
 ('G1', 'GRUPAL', 'GRU', 'Crédito grupal solidario', 2000.00, 20000.00),
 ('C1', 'CONSUMO', 'CON', 'Crédito de consumo', 500.00, 15000.00);

-- Payment instruments. Transfer (15) and cheque (16) come first in id order
-- and are the two fixed rows of the cash count; the bills and coins follow,
-- largest first, one row each.
insert into instrumento(instrumentoid, nombre, valor) values
 (15, 'Transferencia', 0),
 (16, 'Cheque', 0),
 (17, 'Billete de 1000', 1000),
 (18, 'Billete de 500', 500),
 (19, 'Billete de 200', 200),
 (20, 'Billete de 100', 100),
 (21, 'Billete de 50', 50),
 (22, 'Billete de 20', 20),
 (23, 'Moneda de 20', 20),
 (24, 'Moneda de 10', 10),
 (25, 'Moneda de 5', 5),
 (26, 'Moneda de 2', 2),
 (27, 'Moneda de 1', 1),
 (28, 'Moneda de 50 centavos', 0.50),
 (29, 'Moneda de 20 centavos', 0.20),
 (30, 'Moneda de 10 centavos', 0.10);

insert into evento(eventoid, tipo, nombre) values
 (1, 1, 'Llamada telefónica'),
 (2, 1, 'Visita domiciliaria'),
 (3, 2, 'Promesa de pago'),
 (4, 2, 'Carta de cobranza'),
 (5, 3, 'Convenio de pago'),
 (6, 3, 'Visita al aval');

insert into cuenta(cuenta, descripcion, nivel, naturaleza, afectable) values
 ('1101', 'Caja', 1, 68, 1),
 ('1102', 'Bancos', 1, 68, 1),
 ('1301', 'Cartera de crédito vigente', 1, 68, 1),
 ('1302', 'Cartera de crédito vencida', 1, 68, 1),
 ('2101', 'Depósitos de ahorro', 1, 65, 1),
 ('2102', 'Depósitos a plazo', 1, 65, 1),
 ('2401', 'IVA por pagar', 1, 65, 1),
 ('5101', 'Intereses cobrados', 1, 65, 1),
 ('5102', 'Intereses moratorios cobrados', 1, 65, 1);

-- The series code of a login role.
create function fbuscaserie(p text) returns table(serie varchar)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('fbuscaserie', kavro_txt(p));
    return query select u.serie from usuario u where u.usuario = p;
end $$;
grant execute on function fbuscaserie(text) to kavro_cajero;
