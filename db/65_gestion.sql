-- Collection notes: the notes of a client through its loans, the printable
-- text of one note for a 40-column receipt printer, the client's current
-- loans that a note can be about, and demo notes for a few clients.

-- The notes of a client, on any of its loans, oldest first: the note id, the
-- gestor's series, the date, the loan's reference, the validity date and
-- the event's name.
create function sgestioncliente(p_cliente integer)
returns table(gestionid integer, serie varchar, fechagestion date, prestamo varchar, fechavigencia date, evento varchar)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
begin
    perform kavro_llamada('sgestioncliente', kavro_txt(p_cliente));
    perform kavro_usuario_sesion();
    if not exists (select 1 from cliente c where c.clienteid = p_cliente) then
        raise exception 'El cliente % no existe', p_cliente;
    end if;
    return query
        select g.gestionid, g.serie, g.fechagestion, p.referencia, g.fechavigencia, coalesce(e.nombre, '')::varchar
          from gestion g
          join prestamo p on p.prestamoid = g.prestamoid
          left join evento e on e.eventoid = g.eventoid
         where p.clienteid = p_cliente
         order by g.fechagestion, g.gestionid;
end $$;
revoke execute on function sgestioncliente(integer) from public;
grant execute on function sgestioncliente(integer) to kavro_cajero;

-- The printable text of a note for a receipt printer of 40 columns: the
-- client, the loan, the gestor, the dates, the event, what was done and its
-- result, each line ended by CR LF, and blank lines for the cutter. An
-- unknown note gives no row.
create function rgestiontexto(p_gestion integer) returns table(texto text)
language plpgsql security definer set search_path = pg_catalog, public, pg_temp as $$
declare
    n record;
    fin constant text := E'\r\n';
    raya constant text := repeat('-', 40);
    t text;
begin
    perform kavro_llamada('rgestiontexto', kavro_txt(p_gestion));
    perform kavro_usuario_sesion();
    select g.gestionid, g.serie, g.fechagestion, g.fechavigencia, g.texto, g.resultado, p.referencia,
           c.clave, trim(c.nombre || ' ' || c.paterno || ' ' || c.materno) as cliente,
           coalesce(u.nombre, '') as gestor, coalesce(e.nombre, '') as evento, coalesce(s.nombre, '') as sucursal
      into n
      from gestion g
      join prestamo p on p.prestamoid = g.prestamoid
      join cliente c on c.clienteid = p.clienteid
      left join usuario u on u.serie = g.serie
      left join evento e on e.eventoid = g.eventoid
      left join sucursal s on s.sucursalid = p.sucursalid
     where g.gestionid = p_gestion;
    if not found then
        return;
    end if;
    t := lpad('GESTION DE COBRANZA', 29) || fin;
    t := t || coalesce((select string_agg(r, fin) from kavro_renglones(n.sucursal, 40) r) || fin, '');
    t := t || raya || fin;
    t := t || 'Gestion:   ' || n.gestionid || fin;
    t := t || 'Cliente:   ' || n.clave || fin;
    t := t || coalesce((select string_agg(r, fin) from kavro_renglones(n.cliente, 40) r) || fin, '');
    t := t || 'Prestamo:  ' || n.referencia || fin;
    t := t || 'Gestor:    ' || n.serie || fin;
    t := t || coalesce((select string_agg(r, fin) from kavro_renglones(n.gestor, 40) r) || fin, '');
    t := t || 'Fecha:     ' || to_char(n.fechagestion, 'DD/MM/YYYY') || fin;
    t := t || 'Vigencia:  ' || to_char(n.fechavigencia, 'DD/MM/YYYY') || fin;
    t := t || 'Evento:    ' || n.evento || fin;
    t := t || raya || fin || 'Texto:' || fin;
    t := t || coalesce((select string_agg(r, fin) from kavro_renglones(n.texto, 40) r) || fin, '');
    t := t || 'Resultado:' || fin;
    t := t || coalesce((select string_agg(r, fin) from kavro_renglones(n.resultado, 40) r) || fin, '');
    t := t || raya || fin || fin || fin || fin;
    return query select t;
end $$;
revoke execute on function rgestiontexto(integer) from public;
grant execute on function rgestiontexto(integer) to kavro_cajero;

-- Demo notes: more of the case of María Guadalupe Hernández López (0100001)
-- on loan I01-000001, the case of José Luis Martínez Ramírez (0100002) on
-- I01-000003 and that of a member of the group SOL NACIENTE (loan 8).
insert into gestion(tipogestion, eventoid, serie, prestamoid, fechagestion, hora, texto, resultado, fechavigencia, vigente,
                    fecharegistro, usuario, registradopor) values
 (0, 4, 'A02', 1, '2025-12-10', '09:15', 'SE ENTREGÓ CARTA DE COBRANZA EN EL DOMICILIO DE LA CLIENTA',
  'LA RECIBIÓ SU HIJO; QUEDA DE AVISARLE', '2025-12-17', 1, '2025-12-10', 'cajero2', 'cajero2'),
 (0, 1, 'A01', 3, '2025-11-20', '11:00', 'LLAMADA AL CLIENTE POR EL ATRASO DE DOS PAGOS',
  'NO CONTESTÓ; SE DEJÓ RECADO CON SU ESPOSA', '2025-11-27', 1, '2025-11-20', 'cajero1', 'cajero1'),
 (0, 5, 'A01', 3, '2025-11-29', '16:20', 'CONVENIO DE PAGO FIRMADO EN SUCURSAL: DOS PAGOS SEMANALES DE 700.00',
  'EL CLIENTE ACEPTA Y PAGA EL PRIMERO EL 05/12', '2025-12-31', 1, '2025-11-29', 'cajero1', 'cajero1'),
 (0, 6, 'A02', 8, '2025-12-02', '13:45', 'VISITA AL AVAL DE LA SOCIA POR FALTA DE PAGO GRUPAL',
  'EL AVAL SE COMPROMETE A HABLAR CON ELLA', '2025-12-09', 1, '2025-12-02', 'cajero2', 'cajero2');
