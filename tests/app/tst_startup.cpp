#include "app/Startup.h"
#include "config/DBConfig.h"
#include "data/Database.h"
#include "data/ScriptedPrompter.h"
#include <QTemporaryDir>
#include <QtTest>

// The program from its first window, on the default database of a fresh home folder.
class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void unreadableOperatorsEndTheProgramWithAMessage();

private:
    std::unique_ptr<QTemporaryDir> FHome;
    std::unique_ptr<TScriptedPrompter> FPrompts;
    std::unique_ptr<TPrompterScope> FScope;
};

void TestStartup::init() {
    FHome = std::make_unique<QTemporaryDir>();
    qputenv("ZQHRM_HOME", FHome->path().toUtf8());
    FPrompts = std::make_unique<TScriptedPrompter>();
    FScope = std::make_unique<TPrompterScope>(*FPrompts);
}

void TestStartup::cleanup() {
    Db().SetConnected(false);
    FScope.reset();
    FPrompts.reset();
    FHome.reset();
}

// The login window lists the operators before it shows; when that read fails the operator sees
// the reason and the program ends, instead of the error escaping to main and the process aborting.
void TestStartup::unreadableOperatorsEndTheProgramWithAMessage() {
    QVERIFY(ConnectAtStartup([](TDBConfigFrm&) { return false; }));
    Db().ExecSQL(QStringLiteral("alter table [operator] rename to operator_gone"));
    Db().SetConnected(false);

    int result = 0;
    try {
        result = RunProgram();
    } catch (...) {
        QFAIL("an error escaped the program");
    }
    QCOMPARE(result, 1);
    QCOMPARE(FPrompts->Messages.size(), 1);
    QVERIFY2(FPrompts->LastText().contains(QStringLiteral("operator")), qPrintable(FPrompts->LastText()));
    QVERIFY(!Db().IsConnected());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
