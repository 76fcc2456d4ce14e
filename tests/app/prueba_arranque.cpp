// Start-up: the application folder recorded once in the registry, the splash window, and one
// running program per database file.
#include "app/frmpresentacion.h"
#include "app/instanciaunica.h"
#include "app/modprincipal.h"
#include "data/registro.h"
#include "support/entorno.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace zv;

class PruebaArranque : public QObject {
    Q_OBJECT
    const QString clave = u"SOFTWARE\\Tessaro\\Zelvora\\Path"_s;

private Q_SLOTS:
    void laCarpetaSeAnotaUnaSolaVez() {
        QTemporaryDir dir;
        RegistroIni r(dir.path() + u"/registro.ini"_s);
        establecerRegistro(&r);
        QCOMPARE(ObtenerRuta(), QString());
        GuardarRuta();
        QCOMPARE(ObtenerRuta(), QDir::toNativeSeparators(carpetaAplicacion()));
        // Keys ignore letter case: written under "Software", read under "SOFTWARE".
        QVERIFY(r.existeClave(Raiz::LocalMachine, u"software\\tessaro\\zelvora"_s));
        // A second start finds it and writes nothing.
        QFile ini(dir.path() + u"/registro.ini"_s);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray antes = ini.readAll();
        ini.close();
        if (ObtenerRuta().isEmpty()) GuardarRuta();
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), antes);
        // A long folder is read back whole.
        const QString larga = u"/"_s + QString(254, u'x');
        QCOMPARE(EstablecerValor(Raiz::LocalMachine, clave, u"Path"_s, 1, larga), 0);
        QCOMPARE(ObtenerRuta(), larga);
        QCOMPARE(ObtenerRuta().size(), 255);
        // A value of another kind is not a folder.
        r.escribir(Raiz::LocalMachine, clave, u"Path"_s, ValorRegistro::deNumero(7));
        QCOMPARE(ObtenerRuta(), QString());
        establecerRegistro(nullptr);
    }

    void laPresentacionSeCierraConUnaTecla() {
        QPointer<FrmPresentacion> f = new FrmPresentacion;
        f->show();
        QCOMPARE(f->findChild<QLabel*>(u"lblVersion"_s)->text(), u"Version 1.0.4"_s);
        QCOMPARE(f->findChild<QLabel*>(u"lblProductName"_s)->text(), u"Zelvora"_s);
        QCOMPARE(f->findChild<QLabel*>(u"lblPropaganda"_s)->text(),
                 u"Planee sus negocios con éxito"_s);
        QTest::keyClick(f.data(), Qt::Key_A);
        QVERIFY(f.isNull() || !f->isVisible());
    }

    void unSegundoProgramaTraeAlPrimeroAlFrente() {
        QTemporaryDir dir;
        const QString bd = dir.path() + u"/bd2000.mdb"_s;
        InstanciaUnica primera(bd);
        QVERIFY(primera.primera());
        QSignalSpy frente(&primera, &InstanciaUnica::traerAlFrente);
        {
            InstanciaUnica segunda(bd);
            QVERIFY(!segunda.primera());
            QVERIFY(segunda.avisarALaPrimera());
        }
        QTRY_COMPARE(frente.count(), 1);
        // Another file is another program.
        InstanciaUnica otra(dir.path() + u"/otra.mdb"_s);
        QVERIFY(otra.primera());
        // A server database, named by its address (its password aside), has its own.
        InstanciaUnica servidor(u"postgresql://ventas:uno@servidor/zelvora"_s);
        QVERIFY(servidor.primera());
        InstanciaUnica mismo(u"postgresql://ventas:otra@servidor/zelvora"_s);
        QVERIFY(!mismo.primera());
        InstanciaUnica otroServidor(u"postgresql://ventas@servidor/otra"_s);
        QVERIFY(otroServidor.primera());
    }

    void laLineaDeOrdenesExplicaSusOpcionesEnCastellano() {
        QProcess p;
        p.start(QStringLiteral(ZV_PROGRAMA), {u"--help"_s});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QStringList lineas = QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n');
        auto linea = [&](const QString& opcion) {
            for (const QString& l : lineas)
                if (l.trimmed().startsWith(opcion)) return l.mid(l.indexOf(opcion)).simplified();
            return QString();
        };
        QCOMPARE(linea(u"-h, --help"_s),
                 u"-h, --help Muestra esta ayuda sobre las opciones del programa."_s);
        QCOMPARE(linea(u"-v, --version"_s), u"-v, --version Muestra la información de versión."_s);
        QCOMPARE(linea(u"--db"_s),
                 u"--db <ruta> Usa otro archivo de base de datos, o una base de datos"_s);
        p.start(QStringLiteral(ZV_PROGRAMA), {u"--version"_s});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()), u"Zelvora 1.0.4\n"_s);
    }

    void unCerrojoAbandonadoNoImpideArrancar() {
        QTemporaryDir dir;
        const QString bd = dir.path() + u"/bd2000.mdb"_s;
        // The lock of a program that died: a process number no process has.
        QFile cerrojo(bd + u".lock"_s);
        QVERIFY(cerrojo.open(QIODevice::WriteOnly));
        cerrojo.write("999999\nzelvora\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        cerrojo.close();
        InstanciaUnica i(bd);
        QVERIFY(i.primera());
    }
};

ZV_PRUEBA_MAIN(PruebaArranque)
#include "prueba_arranque.moc"
