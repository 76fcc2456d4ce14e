// The seat's set-up: which database the program opens when started without --db. The choice is
// tried before it is recorded, never holds a password, is what the program opens at its next
// start, and is offered again when that database cannot be opened.
#include "app/frmprincipal.h"
#include "app/puesto.h"
#include "data/dberror.h"
#include "data/registro.h"
#include "support/entorno.h"
#include "support/servidorprueba.h"
#include "ui/ayuda.h"

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace zv;
using namespace zv::prueba;

namespace {

const QString kClave = u"Software\\Tessaro\\Zelvora"_s;
const QString kSinServidor = u"host=/tmp/zv-sin-servidor dbname=zelvora"_s;
const QString kNoConecta =
    u"No se puede conectar con el servidor de la base de datos «/tmp/zv-sin-servidor/zelvora». "
    u"Compruebe que el servidor esté en marcha y que la dirección sea correcta."_s;
const QString kSinContrasenas =
    u"Zelvora no guarda contraseñas: quite la contraseña de la dirección y escríbala en el "
    u"archivo de contraseñas de PostgreSQL de este usuario (~/.pgpass; en Windows, "
    u"%APPDATA%\\postgresql\\pgpass.conf). No se guardó nada."_s;

std::optional<QString> recordada() {
    const auto v = registro().leer(Raiz::CurrentUser, kClave, u"BaseDatos"_s);
    return v ? std::optional(v->texto) : std::nullopt;
}

template <class T> T* hijo(QWidget* w, const QString& nombre) {
    T* c = w->findChild<T*>(nombre);
    if (!c) qFatal("falta %s", qPrintable(nombre));
    return c;
}

QString ajuste(const QString& ajustes, const QString& clave) {
    const auto m = QRegularExpression(clave + u"=(\\S+)"_s).match(ajustes);
    return m.captured(1);
}

// Names the test's own database in the window: another file, or the server's fields.
void elegirBaseDePrueba(QWidget* w, const QString& ruta) {
    if (!enServidor()) {
        // Chosen through the platform's file dialog.
        hijo<QRadioButton>(w, u"optArchivo"_s)->click();
        plataformaPrueba().archivoAbrir = ruta;
        hijo<QPushButton>(w, u"cmdExaminar"_s)->click();
        return;
    }
    hijo<QRadioButton>(w, u"optServidor"_s)->click();
    // Typed, as a user does: a whole address shown before is cleared by the first key.
    QTest::keyClicks(hijo<QLineEdit>(w, u"txtServidor"_s), ajuste(ruta, u"host"_s));
    QTest::keyClicks(hijo<QLineEdit>(w, u"txtBase"_s), ajuste(ruta, u"dbname"_s));
    QTest::keyClicks(hijo<QLineEdit>(w, u"txtUsuario"_s), ajuste(ruta, u"user"_s));
}

// What the window records for the test's database, and what the program then opens.
QString recordadaDePrueba(const QString& ruta) {
    if (!enServidor()) return ruta;
    return u"host='%1' dbname='%2' user='%3'"_s.arg(
        ajuste(ruta, u"host"_s), ajuste(ruta, u"dbname"_s), ajuste(ruta, u"user"_s));
}

} // namespace

class PruebaPuesto : public QObject {
    Q_OBJECT
    std::unique_ptr<BaseDatosPrueba> db;
    PlataformaPrueba& p = plataformaPrueba();

private Q_SLOTS:
    void init() {
        reiniciarTodo();
        db = std::make_unique<BaseDatosPrueba>();
        registrarVentanas();
        registro().borrarValor(Raiz::CurrentUser, kClave, u"BaseDatos"_s);
    }
    void cleanup() {
        reiniciarTodo();
        db.reset();
    }

    void laEleccionSeGuardaYSeLeeAlArrancar() {
        const QString habitual = u"/habitual/bd2000.mdb"_s;
        QCOMPARE(puesto::baseAlArrancar(habitual), habitual);
        const QString elegida = recordadaDePrueba(db->ruta());
        p.guiones[u"frmPuesto"_s] = [&](QWidget* w) {
            QVERIFY(hijo<QRadioButton>(w, u"optHabitual"_s)->isChecked());
            QVERIFY(!hijo<QLineEdit>(w, u"txtServidor"_s)->isEnabled());
            hijo<QPushButton>(w, u"cmdAyuda"_s)->click();
            elegirBaseDePrueba(w, db->ruta());
            hijo<QPushButton>(w, u"cmdProbar"_s)->click();
            hijo<QPushButton>(w, u"cmdAceptar"_s)->click();
        };
        // Reached from the main window's menu Herramientas.
        auto* principal = abrir<FrmPrincipal>(u"frmPrincipal"_s);
        principal->findChild<QAction*>(u"mnuHerramientasPuesto"_s)->trigger();
        QCOMPARE(p.modales, QStringList{u"frmPuesto"_s});
        QCOMPARE(p.ayudas, QStringList{u"oficina"_s});
        QVERIFY(
            ayuda::html(QString()).contains(u"<a href=\"oficina\">Trabajar en una oficina</a>"_s));
        QCOMPARE(p.mensajes.size(), 2);
        QCOMPARE(p.mensajes[0].texto,
                 u"La base de datos «%1» se abre correctamente."_s.arg(elegida));
        QCOMPARE(p.mensajes[1].texto, u"Este puesto abrirá la base de datos «%1» la próxima vez "
                                      u"que se inicie Zelvora."_s.arg(elegida));
        QCOMPARE(p.mensajes[1].icono, Icono::Informacion);
        QCOMPARE(recordada(), elegida);
        QCOMPARE(puesto::baseAlArrancar(habitual), elegida);

        // Opened again, the window shows the choice; the usual file brings back the usual rule.
        p.limpiar();
        p.guiones[u"frmPuesto"_s] = [&](QWidget* w) {
            if (enServidor()) {
                QVERIFY(hijo<QRadioButton>(w, u"optServidor"_s)->isChecked());
                QCOMPARE(hijo<QLineEdit>(w, u"txtServidor"_s)->text(),
                         ajuste(db->ruta(), u"host"_s));
                QCOMPARE(hijo<QLineEdit>(w, u"txtBase"_s)->text(), ajuste(db->ruta(), u"dbname"_s));
                QCOMPARE(hijo<QLineEdit>(w, u"txtUsuario"_s)->text(),
                         ajuste(db->ruta(), u"user"_s));
                QVERIFY(hijo<QLineEdit>(w, u"txtDireccion"_s)->text().isEmpty());
            } else {
                QVERIFY(hijo<QRadioButton>(w, u"optArchivo"_s)->isChecked());
                QCOMPARE(hijo<QLineEdit>(w, u"txtArchivo"_s)->text(), db->ruta());
            }
            hijo<QRadioButton>(w, u"optHabitual"_s)->click();
            hijo<QPushButton>(w, u"cmdAceptar"_s)->click();
        };
        Ventanas::mostrarModal(u"frmPuesto"_s);
        QCOMPARE(p.mensajes.size(), 1);
        QCOMPARE(recordada(), std::nullopt);
        QCOMPARE(puesto::baseAlArrancar(habitual), habitual);
    }

    void loQueNoSePuedeAbrirNoSeGuarda() {
        puesto::recordarBase(u"/oficina/anterior.mdb"_s);
        struct Caso {
            QString direccion = {}; // the whole address, or else the server's fields below
            QString servidor = {};
            QString base = {};
            QString archivo = {};
            QString mensaje; // how it begins
            QString titulo;
        };
        const QList<Caso> casos = {
            {.direccion = u"postgresql://ventas:secreta@servidor/zelvora"_s,
             .mensaje = kSinContrasenas,
             .titulo = u"Atención"_s},
            {.direccion = u"host=servidor password=secreta dbname=zelvora"_s,
             .mensaje = kSinContrasenas,
             .titulo = u"Atención"_s},
            {.servidor = u"/tmp/zv-sin-servidor"_s,
             .base = u"zelvora"_s,
             .mensaje = kNoConecta + u"\n\nNo se guardó nada.\n\n"_s,
             .titulo = u"Zelvora"_s},
            {.direccion = u"notas.mdb"_s,
             .mensaje = u"«notas.mdb» no es la dirección de una base de datos en un servidor. "
                        u"Escríbala como postgresql://usuario@servidor/base, o como ajustes de "
                        u"conexión (host=servidor dbname=base)."_s,
             .titulo = u"Atención"_s},
            {.servidor = u"servidor"_s,
             .mensaje = u"Escriba el servidor y el nombre de la base de datos, o la dirección "
                        u"completa."_s,
             .titulo = u"Atención"_s},
            {.archivo = u"/no/existe/otra.mdb"_s,
             .mensaje = u"El archivo «/no/existe/otra.mdb» no existe.\n\nNo se guardó nada."_s,
             .titulo = u"Zelvora"_s},
        };
        for (const Caso& c : casos) {
            p.limpiar();
            bool abierta = false;
            p.guiones[u"frmPuesto"_s] = [&](QWidget* w) {
                if (!c.archivo.isEmpty()) {
                    hijo<QRadioButton>(w, u"optArchivo"_s)->click();
                    hijo<QLineEdit>(w, u"txtArchivo"_s)->setText(c.archivo);
                } else {
                    hijo<QRadioButton>(w, u"optServidor"_s)->click();
                    hijo<QLineEdit>(w, u"txtDireccion"_s)->setText(c.direccion);
                    hijo<QLineEdit>(w, u"txtServidor"_s)->setText(c.servidor);
                    hijo<QLineEdit>(w, u"txtBase"_s)->setText(c.base);
                }
                hijo<QPushButton>(w, u"cmdAceptar"_s)->click();
                abierta = w->isVisible();
            };
            Ventanas::mostrarModal(u"frmPuesto"_s);
            const QString cual = c.direccion + c.servidor + c.archivo;
            QVERIFY2(abierta, qPrintable(cual));
            QCOMPARE(p.mensajes.size(), 1);
            QVERIFY2(p.ultimoMensaje().texto.startsWith(c.mensaje),
                     qPrintable(cual + u": "_s + p.ultimoMensaje().texto));
            QCOMPARE(p.ultimoMensaje().titulo, c.titulo);
            QCOMPARE(recordada(), u"/oficina/anterior.mdb"_s);
        }
        // Recorded without the window, a password is refused all the same.
        QVERIFY_THROWS_EXCEPTION(Error,
                                 puesto::recordarBase(u"postgresql://ventas:x@servidor/zelvora"_s));
        QCOMPARE(recordada(), u"/oficina/anterior.mdb"_s);
    }

    void alArrancarSeOfreceElegirOtraBase() {
        puesto::recordarBase(kSinServidor);
        QString ruta = puesto::baseAlArrancar(u"/habitual/bd2000.mdb"_s);
        QCOMPARE(ruta, kSinServidor);

        // Declined: nothing changes and the program ends.
        p.respuestas = {Respuesta::No};
        QVERIFY(!puesto::abrirAlArrancar(ruta, true));
        QCOMPARE(p.mensajes.size(), 1);
        const QString pregunta =
            kNoConecta + u"\n\n¿Desea elegir la base de datos que abre este puesto?\n\n"_s;
        QVERIFY2(p.ultimoMensaje().texto.startsWith(pregunta), qPrintable(p.ultimoMensaje().texto));
        QVERIFY(p.ultimoMensaje().texto.size() > pregunta.size()); // libpq's own words
        QCOMPARE(p.ultimoMensaje().botones, Botones::SiNo);
        QVERIFY(p.modales.isEmpty());
        QCOMPARE(recordada(), kSinServidor);

        // The set-up cancelled: the same.
        p.limpiar();
        p.respuestas = {Respuesta::Si};
        p.guiones[u"frmPuesto"_s] = [](QWidget* w) {
            hijo<QPushButton>(w, u"cmdCancelar"_s)->click();
        };
        QVERIFY(!puesto::abrirAlArrancar(ruta, true));
        QCOMPARE(p.modales, QStringList{u"frmPuesto"_s});
        QCOMPARE(recordada(), kSinServidor);

        // A database named on the command line (--db, --demo): its error, and no offer.
        p.limpiar();
        QVERIFY_THROWS_EXCEPTION(Error, puesto::abrirAlArrancar(ruta, false));
        QVERIFY(p.mensajes.isEmpty());
        QVERIFY(p.modales.isEmpty());
        QCOMPARE(recordada(), kSinServidor);

        // Another database chosen: recorded and opened at once, with no word of a next start.
        p.limpiar();
        p.respuestas = {Respuesta::Si};
        p.guiones[u"frmPuesto"_s] = [&](QWidget* w) {
            elegirBaseDePrueba(w, db->ruta());
            hijo<QPushButton>(w, u"cmdAceptar"_s)->click();
        };
        const auto bd = puesto::abrirAlArrancar(ruta, true);
        QVERIFY(bd);
        const QString elegida = recordadaDePrueba(db->ruta());
        QCOMPARE(bd->ruta(), elegida);
        QCOMPARE(ruta, elegida);
        QCOMPARE(recordada(), elegida);
        QCOMPARE(p.mensajes.size(), 1);
    }

    void elProgramaAbreLaEleccionYLasOpcionesNoLaCambian() {
        // The program itself, in a home of its own, with this seat's choice in its registry.
        QTemporaryDir casa;
        const QString ini = casa.path() + u"/config/Tessaro/registro.ini"_s;
        const QString elegida = enServidor() ? db->ruta() : casa.path() + u"/oficina/elegida.mdb"_s;
        QVERIFY(QDir().mkpath(casa.path() + u"/oficina"_s));
        {
            RegistroIni r(ini);
            QCOMPARE(r.crearClave(Raiz::CurrentUser, kClave), 0);
            QCOMPARE(r.escribir(Raiz::CurrentUser, kClave, u"BaseDatos"_s,
                                ValorRegistro::deTexto(elegida)),
                     0);
        }
        QFile archivoIni(ini);
        QVERIFY(archivoIni.open(QIODevice::ReadOnly));
        const QByteArray antes = archivoIni.readAll();
        archivoIni.close();

        auto ejecutar = [&](const QStringList& argumentos) {
            QProcess pr;
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(u"HOME"_s, casa.path());
            e.insert(u"XDG_CONFIG_HOME"_s, casa.path() + u"/config"_s);
            e.insert(u"XDG_DATA_HOME"_s, casa.path() + u"/datos"_s);
            pr.setProcessEnvironment(e);
            pr.start(QStringLiteral(ZV_PROGRAMA), argumentos);
            if (!pr.waitForFinished(60000)) return QString();
            return QString::number(pr.exitCode()) + u' ' +
                   QString::fromLocal8Bit(pr.readAllStandardError()).trimmed();
        };
        QCOMPARE(ejecutar({u"--create-db"_s}),
                 enServidor() ? u"0 La base de datos «%1» ya existe y es válida; no se "
                                u"modificó."_s.arg(elegida)
                              : u"0 Se creó la base de datos «%1»."_s.arg(elegida));
        const QString otra = casa.path() + u"/otra.mdb"_s;
        QCOMPARE(ejecutar({u"--db"_s, otra, u"--create-db"_s}),
                 u"0 Se creó la base de datos «%1»."_s.arg(otra));
        QCOMPARE(ejecutar({u"--demo"_s, u"--create-db"_s}).left(27),
                 u"0 Se creó la base de datos "_s);
        QVERIFY(archivoIni.open(QIODevice::ReadOnly));
        QCOMPARE(archivoIni.readAll(), antes);
    }
};

ZV_PRUEBA_MAIN(PruebaPuesto)
#include "prueba_puesto.moc"
