-- The central database as the branches see it: the loan portfolio that the
-- head office keeps up to date for every branch, and the loan payments the
-- branches upload.

create table cartera (
    sucursal          varchar(10) not null,
    prestamoid        integer not null,
    estatusprestamoid integer not null,
    saldocapital      numeric(14,2) not null check (saldocapital >= 0),
    diasatraso        integer not null default 0,
    pagosrealizados   integer not null default 0,
    pagosvencidos     integer not null default 0,
    totalpagado       numeric(14,2) not null default 0,
    interespagado     numeric(14,2) not null default 0,
    fechaultimoabono  date,
    actualizado       timestamptz not null default now(),
    primary key (sucursal, prestamoid)
);

-- Payments as they arrive from the branches; one row per payment of a branch,
-- so an upload sent twice stores nothing twice.
create table abono (
    sucursal    varchar(10) not null,
    abonoid     integer not null,
    prestamoid  integer not null,
    transaccionid integer not null,
    serie       varchar(3) not null,
    fecha       date not null,
    importe     numeric(14,2) not null,
    recibido    timestamptz not null default now(),
    primary key (sucursal, abonoid)
);

-- The head office's view of the demo branch's portfolio: days late and
-- instalments counted at the head office after the branch's last upload.
insert into cartera(sucursal, prestamoid, estatusprestamoid, saldocapital, diasatraso, pagosrealizados, pagosvencidos,
                    totalpagado, interespagado, fechaultimoabono) values
 ('SUC01', 1, 2, 15000.00, 5, 5, 1, 5800.00, 800.00, '2025-12-10'),
 ('SUC01', 3, 2, 15000.00, 21, 3, 2, 0, 0, null),
 ('SUC01', 7, 2, 6500.00, 12, 3, 2, 1800.00, 300.00, '2025-11-19'),
 ('SUC02', 1, 2, 999.00, 0, 0, 0, 0, 0, null);
