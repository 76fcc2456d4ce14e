// What only a database on a server has: opening and validating it, its failures in the user's
// words, two connections on one row, a connection lost in the middle of work, and other
// connections' commits.
#include "data/basedatos.h"
#include "data/dberror.h"
#include "data/destino.h"
#include "data/esquema.h"
#include "data/origenregistros.h"
#include "support/entorno.h"
#include "support/servidorprueba.h"

using namespace Qt::StringLiterals;
using namespace zv;

namespace {

// The failure opening a database gives; Fallo::Uso when it opens.
DbError alAbrir(const QString& destino, BaseDatos::Modo modo = BaseDatos::Modo::AbrirExistente) {
    try {
        BaseDatos bd(destino, modo);
    } catch (const DbError& e) {
        return e;
    }
    return DbError(u"se abrió"_s, {}, Fallo::Uso);
}

DbError alEjecutar(BaseDatos& bd, const QString& sql, const QVariantList& parametros = {}) {
    try {
        bd.ejecutar(sql, parametros);
    } catch (const DbError& e) {
        return e;
    }
    return DbError(u"se ejecutó"_s, {}, Fallo::Uso);
}

qint64 tablasEn(const QString& destino) {
    return prueba::sqlServidor(destino, {u"SELECT count(*) FROM pg_class WHERE relkind = 'r' AND "
                                         u"relnamespace = 'public'::regnamespace"_s})
        .toLongLong();
}

} // namespace

class PruebaServidor : public QObject {
    Q_OBJECT
    std::unique_ptr<prueba::BaseDatosPrueba> db;

private Q_SLOTS:
    void init() { db = std::make_unique<prueba::BaseDatosPrueba>(); }
    void cleanup() { db.reset(); }

    void seAbreYSeValidaComoUnArchivo() {
        // An empty database gets the schema once; opening it again finds it.
        const QString vacia = prueba::baseDeServidorNueva(u"zv_prueba_vacia"_s);
        QCOMPARE(alAbrir(vacia).fallo(), Fallo::NoEsNuestra);
        QCOMPARE(tablasEn(vacia), 0);
        {
            BaseDatos bd(vacia);
            QVERIFY(bd.recienCreada());
        }
        {
            BaseDatos bd(vacia, BaseDatos::Modo::AbrirExistente);
            QVERIFY(!bd.recienCreada());
        }
        QCOMPARE(tablasEn(vacia), qint64(esquema::tablas().size()));

        // Another program's database is refused and left as it was.
        const QString ajena = prueba::baseDeServidorNueva(u"zv_prueba_ajena"_s);
        prueba::sqlServidor(ajena, {u"CREATE TABLE notas (x text)"_s});
        DbError e = alAbrir(ajena, BaseDatos::Modo::CrearSiFalta);
        QCOMPARE(e.fallo(), Fallo::NoEsNuestra);
        QCOMPARE(e.resumen(),
                 u"La base de datos «%1/zv_prueba_ajena» del servidor no es una base de datos de "
                 u"Zelvora."_s.arg(prueba::servidor().section(u'=', 1).section(u' ', 0, 0)));
        QCOMPARE(tablasEn(ajena), 1);

        // A newer schema, and one that lacks a field.
        prueba::sqlServidor(vacia, {u"CREATE OR REPLACE FUNCTION zelvora_version() RETURNS "
                                    u"integer[] LANGUAGE sql IMMUTABLE AS $$ SELECT ARRAY[%1, %2] "
                                    u"$$"_s.arg(esquema::kIdAplicacion)
                                        .arg(esquema::kVersion + 1)});
        e = alAbrir(vacia);
        QCOMPARE(e.fallo(), Fallo::NoEsNuestra);
        QVERIFY2(e.resumen().contains(u"versión más reciente"_s), qPrintable(e.resumen()));
        prueba::sqlServidor(vacia, {u"CREATE OR REPLACE FUNCTION zelvora_version() RETURNS "
                                    u"integer[] LANGUAGE sql IMMUTABLE AS $$ SELECT ARRAY[%1, %2] "
                                    u"$$"_s.arg(esquema::kIdAplicacion)
                                        .arg(esquema::kVersion),
                                    u"ALTER TABLE empresas DROP COLUMN empnotas"_s});
        e = alAbrir(vacia);
        QCOMPARE(e.fallo(), Fallo::NoEsNuestra);
        QVERIFY2(e.resumen().contains(u"la tabla EMPRESAS no tiene los campos esperados"_s),
                 qPrintable(e.resumen()));

        // A database of the first version gains what came after, once, as its owner opens it.
        const QString vieja = prueba::baseDeServidorNueva(u"zv_prueba_vieja"_s);
        { BaseDatos bd(vieja); }
        prueba::sqlServidor(vieja, {u"DROP TABLE calendariouid"_s,
                                    u"CREATE OR REPLACE FUNCTION zelvora_version() RETURNS "
                                    u"integer[] LANGUAGE sql IMMUTABLE AS $$ SELECT ARRAY[%1, 1] "
                                    u"$$"_s.arg(esquema::kIdAplicacion)});
        QCOMPARE(tablasEn(vieja), qint64(esquema::tablas().size()) - 1);
        {
            BaseDatos bd(vieja, BaseDatos::Modo::AbrirExistente);
            QCOMPARE(bd.escalar(u"SELECT count(*) FROM CALENDARIOUID"_s).toInt(), 0);
        }
        QCOMPARE(tablasEn(vieja), qint64(esquema::tablas().size()));
        { BaseDatos bd(vieja, BaseDatos::Modo::AbrirExistente); }

        // A user who may only read is told at once.
        prueba::sqlServidor(db->ruta(),
                            {u"DROP ROLE IF EXISTS zv_lector"_s, u"CREATE ROLE zv_lector LOGIN"_s,
                             u"GRANT SELECT ON ALL TABLES IN SCHEMA public TO zv_lector"_s});
        e = alAbrir(db->ruta() + u" user=zv_lector"_s);
        QCOMPARE(e.fallo(), Fallo::Permiso);
        QVERIFY2(e.resumen().startsWith(u"El usuario «zv_lector» no tiene permiso"_s),
                 qPrintable(e.resumen()));
        prueba::sqlServidor(db->ruta(), {u"DROP OWNED BY zv_lector"_s, u"DROP ROLE zv_lector"_s});
    }

    void loQueNoSeAlcanzaSeDiceSinMostrarLaContrasena() {
        DbError e = alAbrir(u"host=/no/existe dbname=zelvora"_s);
        QCOMPARE(e.fallo(), Fallo::NoSePuedeAbrir);
        QCOMPARE(e.resumen(),
                 u"No se puede conectar con el servidor de la base de datos «/no/existe/zelvora». "
                 u"Compruebe que el servidor esté en marcha y que la dirección sea correcta."_s);
        e = alAbrir(db->ruta() + u" user=zv_nadie"_s);
        QCOMPARE(e.fallo(), Fallo::Permiso);
        QVERIFY2(e.resumen().contains(u"no conoce ese usuario"_s), qPrintable(e.resumen()));
        e = alAbrir(prueba::servidor() + u" dbname=zv_no_hay"_s);
        QCOMPARE(e.fallo(), Fallo::NoSePuedeAbrir);
        QVERIFY2(e.resumen().startsWith(u"No existe la base de datos"_s), qPrintable(e.resumen()));
        e = alAbrir(u"postgresql://ventas:secreto@[::1/zelvora"_s);
        QCOMPARE(e.fallo(), Fallo::NoSePuedeAbrir);
        QVERIFY2(e.resumen().contains(u"no es válida"_s), qPrintable(e.resumen()));
        QVERIFY(!e.descripcion().contains(u"secreto"_s));

        // What the program shows or remembers of a destination never holds its password.
        QVERIFY(destino::esServidor(u"postgresql://ventas@servidor/zelvora"_s));
        QVERIFY(destino::esServidor(u"service=oficina"_s));
        QVERIFY(!destino::esServidor(u"/datos/bd2000.mdb"_s));
        QVERIFY(!destino::esServidor(u"notas=2026.mdb"_s));
        const QString visible = destino::visible(u"postgresql://ventas:secreto@servidor/zelvora"_s);
        QVERIFY2(!visible.contains(u"secreto"_s) && visible.contains(u"servidor"_s),
                 qPrintable(visible));
        QVERIFY(!destino::visible(u"host=h password=secreto dbname=z"_s).contains(u"secreto"_s));
    }

    void losFallosDelServidorNombranElCampoComoElEsquema() {
        BaseDatos& bd = db->bd();
        bd.ejecutar(u"INSERT INTO EMPRESAS (EmpNombreFantasia) VALUES ('Acme')"_s);
        bd.ejecutar(u"INSERT INTO PRODUCTOS (ProDescripcion) VALUES ('Router')"_s);
        bd.ejecutar(u"INSERT INTO EMPRESAS_PRODUCTOS VALUES (1, 1)"_s);
        bd.ejecutar(u"INSERT INTO CATEGORIAS (CatDescripcion) VALUES ('Ventas')"_s);
        bd.ejecutar(u"INSERT INTO ACTIVIDADES (ActDescripcion, CatId) VALUES ('Visita', 1)"_s);
        bd.ejecutar(u"INSERT INTO CALENDARIO (ActId, CalFecha) VALUES (1, '2026-03-10')"_s);

        DbError e = alEjecutar(bd, u"INSERT INTO EMPRESAS_PRODUCTOS VALUES (1, 1)"_s);
        QCOMPARE(e.fallo(), Fallo::Duplicado);
        QCOMPARE(e.resumen(), u"Ya existe un registro con esos datos (EmpId, ProId)."_s);
        e = alEjecutar(bd, u"INSERT INTO EMPRESAS_PRODUCTOS VALUES (1, 7)"_s);
        QCOMPARE(e.fallo(), Fallo::Relacion);
        e = alEjecutar(bd, u"UPDATE CALENDARIO SET CalFormaAviso = ? WHERE CalId = 1"_s,
                       {u"dos"_s});
        QCOMPARE(e.fallo(), Fallo::ValorInvalido);
        QCOMPARE(e.resumen(), u"El valor ingresado no es válido para el campo CalFormaAviso: solo "
                              u"admite números enteros."_s);
        e = alEjecutar(bd, u"UPDATE CALENDARIO SET CalFecha = ? WHERE CalId = 1"_s,
                       {u"2026-02-30"_s});
        QCOMPARE(e.resumen(), u"El campo CalFecha debe contener una fecha válida."_s);
        e = alEjecutar(bd, u"INSERT INTO CALENDARIO (ActId, CalHoraInicio) VALUES (1, ?)"_s,
                       {u"25:00"_s});
        QCOMPARE(e.resumen(), u"El campo CalHoraInicio debe contener una hora válida."_s);
        e = alEjecutar(bd, u"UPDATE CALENDARIO SET CalFueAvisado = 2"_s);
        QCOMPARE(e.resumen(), u"El campo CalFueAvisado solo admite Sí o No."_s);
        e = alEjecutar(bd, u"SELECT EmpNoHay FROM EMPRESAS"_s);
        QCOMPARE(e.fallo(), Fallo::Sintaxis);
        QCOMPARE(e.resumen(), u"El campo 'EmpNoHay' no existe en la consulta."_s);
        e = alEjecutar(bd, u"SELECT * FROM NoHay"_s);
        QCOMPARE(e.resumen(), u"La tabla 'NoHay' no existe en la base de datos."_s);
        e = alEjecutar(bd, u"SELECT INSTR(1, 'a') FROM EMPRESAS"_s);
        QCOMPARE(e.resumen(), u"Número incorrecto de argumentos para la función INSTR."_s);
        // The technical detail follows, with the server's own words and the statement.
        QVERIFY2(e.detalle().contains(u"42883"_s) && e.detalle().contains(u"SQL:"_s),
                 qPrintable(e.detalle()));
        // Nothing was half stored by any of them.
        QCOMPARE(db->contar(u"EMPRESAS_PRODUCTOS"_s), 1);
        QCOMPARE(db->escalar(u"SELECT CalFecha FROM CALENDARIO"_s).toString(), u"2026-03-10"_s);
    }

    void dosConexionesNoSePisanUnaFila() {
        db->ejecutar(u"INSERT INTO ORIGENES (OriDescripcion) VALUES ('Feria')"_s);
        db->ejecutar(u"INSERT INTO ORGANIZACIONDIARIA (OrgFecha, OrgTarea) VALUES "
                     u"('2026-03-10', 'Llamar')"_s);
        BaseDatos otra(db->ruta(), BaseDatos::Modo::AbrirExistente);
        const quint64 version = db->bd().versionDatos();
        for (const QString& tabla : {u"ORIGENES"_s, u"ORGANIZACIONDIARIA"_s}) {
            const QString campo = tabla == u"ORIGENES"_s ? u"OriDescripcion"_s : u"OrgTarea"_s;
            OrigenRegistros a(u"a"_s, nullptr, &db->bd());
            OrigenRegistros b(u"b"_s, nullptr, &otra);
            for (OrigenRegistros* o : {&a, &b}) {
                o->establecerSql(tabla);
                o->refrescar();
            }
            a.asignar(campo, u"de la primera"_s);
            a.actualizar();
            b.asignar(campo, u"de la segunda"_s);
            try {
                b.actualizar();
                QFAIL("se pisó lo que guardó otra conexión");
            } catch (const Error& e) {
                // A table with a key knows the row is still there; one without can only say
                // that it changed or went.
                QVERIFY2(e.descripcion().startsWith(tabla == u"ORIGENES"_s
                                                        ? u"Otra ventana modificó este registro"_s
                                                        : u"Otra ventana modificó o eliminó"_s),
                         qPrintable(e.descripcion()));
            }
            b.cancelarActualizacion();
            // Nor is a row another connection changed deleted as if it were gone.
            if (tabla == u"ORGANIZACIONDIARIA"_s) {
                QVERIFY_THROWS_EXCEPTION(Error, b.eliminar());
                QCOMPARE(b.cantidad(), 1);
            }
            QCOMPARE(db->escalar(u"SELECT %1 FROM %2"_s.arg(campo, tabla)).toString(),
                     u"de la primera"_s);
        }
        // The other connection hears of the commits, without a statement of its own.
        QTRY_VERIFY(otra.versionDatos() != version);
        const quint64 quieta = otra.versionDatos();
        otra.escalar(u"SELECT count(*) FROM ORIGENES"_s);
        QCOMPARE(otra.versionDatos(), quieta);
    }

    void unaConexionPerdidaSeDiceYSeRecupera() {
        BaseDatos& bd = db->bd();
        BaseDatos otra(db->ruta(), BaseDatos::Modo::AbrirExistente);
        auto cortar = [&] {
            const QString pid = bd.escalar(u"SELECT pg_backend_pid()"_s).toString();
            otra.escalar(u"SELECT pg_terminate_backend(%1)"_s.arg(pid));
        };
        const QString cuenta = u"SELECT count(*) FROM ORIGENES"_s;
        QCOMPARE(bd.escalar(cuenta).toInt(), 0);
        cortar();
        try {
            bd.escalar(cuenta);
            QFAIL("se siguió sin conexión");
        } catch (const DbError& e) {
            QCOMPARE(e.fallo(), Fallo::Conexion);
            QVERIFY2(e.resumen().startsWith(u"Se perdió la conexión con el servidor"_s),
                     qPrintable(e.resumen()));
        }
        // The next statement finds the server again, with what the session needs.
        QCOMPARE(bd.escalar(cuenta).toInt(), 0);
        QCOMPARE(bd.escalar(u"SELECT CSTR(#3/5/2026#)"_s).toString(), u"05/03/2026"_s);

        // A transaction cut in the middle stores nothing, and says so until it ends.
        {
            Transaccion t(bd);
            bd.ejecutar(u"INSERT INTO ORIGENES (OriDescripcion) VALUES ('uno')"_s);
            cortar();
            QCOMPARE(
                alEjecutar(bd, u"INSERT INTO ORIGENES (OriDescripcion) VALUES ('dos')"_s).fallo(),
                Fallo::Conexion);
            QCOMPARE(alEjecutar(bd, cuenta).fallo(), Fallo::Conexion);
        }
        QCOMPARE(bd.escalar(cuenta).toInt(), 0);
        bd.ejecutar(u"INSERT INTO ORIGENES (OriDescripcion) VALUES ('tres')"_s);
        QCOMPARE(otra.escalar(cuenta).toInt(), 1);
    }
};

ZV_PRUEBA_MAIN(PruebaServidor)
#include "prueba_servidor.moc"
