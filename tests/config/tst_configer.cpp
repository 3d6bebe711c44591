/*
 * Tests TConfiger and the start-up connection built on it. TConfiger keeps the connection settings
 * in a file under the home folder and turns them into a connection string. The tests also cover
 * the settings dialog and ConnectAtStartup, which shows that dialog when a connection fails. init
 * points ZQHRM_HOME at a new temporary folder and routes messages to a scripted prompter, so files
 * and prompts stay inside each test. TTinyHttpServer answers the lookup provider's request on a
 * local port with a fixed body. The same server can be closed to make the lookup fail.
 */
#include "data/ConnectionString.h"
#include "data/Database.h"
#include "data/HomeFolder.h"
#include "data/ScriptedPrompter.h"
#include "config/Configer.h"
#include "config/DBConfig.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// Answers every request with one plain-text body and remembers the request lines.
class TTinyHttpServer : public QTcpServer {
public:
    // Each time data arrives on a connection, that data is taken as the whole request. Its first
    // line, up to the first '\r', is recorded. The server then answers 200 with the fixed body and
    // its length, and closes the connection.
    explicit TTinyHttpServer(QByteArray body) : FBody(std::move(body)) {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    Requests << QString::fromLatin1(request.left(request.indexOf('\r')));
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                                  QByteArray::number(FBody.size()) + "\r\nConnection: close\r\n\r\n" + FBody);
                    socket->disconnectFromHost();
                });
            }
        });
        // No port is given, so the system picks a free one. Url reads it back through serverPort.
        listen(QHostAddress::LocalHost);
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/dip").arg(serverPort()); }
    QStringList Requests;

private:
    QByteArray FBody;
};

} // namespace

class TestConfiger : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void freshHomeUsesTheDefaultFile();
    void scrambling_data();
    void scrambling();
    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void fileKeepsWhatItDoesNotKnow();
    void lastLoginSurvivesSaves();
    void lookup_data();
    void lookup();
    void dialogControls();
    void connectAtStartupRetriesWithTheSavedSettings_data();
    void connectAtStartupRetriesWithTheSavedSettings();
    void cancellingTheDialogEndsStartUp();

private:
    std::unique_ptr<QTemporaryDir> FHome;
    std::unique_ptr<TScriptedPrompter> FPrompts;
    std::unique_ptr<TPrompterScope> FScope;
    // If the file cannot be opened, the read gives nothing, so a missing file reads as empty text.
    static QString FileText() {
        QFile file(TConfiger::FileName());
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }
};

void TestConfiger::init() {
    FHome = std::make_unique<QTemporaryDir>();
    // This must be set before any TConfiger is built, so that TConfiger::FileName resolves inside
    // the temporary folder.
    qputenv("ZQHRM_HOME", FHome->path().toUtf8());
    FPrompts = std::make_unique<TScriptedPrompter>();
    FScope = std::make_unique<TPrompterScope>(*FPrompts);
}

void TestConfiger::cleanup() {
    // The shared connection is closed first, since the default database file may live in the
    // folder removed last. The scope is released before the prompter it refers to.
    Db().SetConnected(false);
    FScope.reset();
    FPrompts.reset();
    FHome.reset();
}

void TestConfiger::freshHomeUsesTheDefaultFile() {
    TConfiger config;
    QCOMPARE(config.providerIdx, int(TConfiger::File));
    QVERIFY(config.defaultCon);
    QCOMPARE(config.mssqlPort, 5432);
    QCOMPARE(config.ConnectionString(), DefaultConnectionString());
    // Building a TConfiger on a fresh home only reads the defaults. It does not create the
    // settings file.
    QVERIFY(!QFile::exists(TConfiger::FileName()));
}

void TestConfiger::scrambling_data() {
    QTest::addColumn<QString>("plain");
    QTest::newRow("empty") << "";
    QTest::newRow("ascii") << "secret";
    QTest::newRow("twelve characters") << "Pa55word;=#!";
    QTest::newRow("chinese") << "工资管理口令";
    QTest::newRow("emoji surrogates") << QString::fromUtf8("密\xF0\x9F\x94\x91");
}

void TestConfiger::scrambling() {
    QFETCH(QString, plain);
    const QString scrambled = TConfiger::Scramble(plain);
    // Sizes are compared in UTF-16 units, so the emoji row checks that each surrogate half maps to
    // exactly one unit.
    QCOMPARE(scrambled.size(), plain.size());
    // Scrambling twice gives the text back, so the same call both hides and restores.
    QCOMPARE(TConfiger::Scramble(scrambled), plain);
    if (!plain.isEmpty())
        QVERIFY(scrambled != plain);
    // The first character takes the second key letter ('u': 117 mod 10 = 7), the tenth the first.
    QCOMPARE(TConfiger::Scramble(QStringLiteral("a")), QString(QChar('a' ^ 7)));
    QCOMPARE(TConfiger::Scramble(QStringLiteral("aaaaaaaaaa")).at(9), QChar('a' ^ 6));
}

void TestConfiger::settingsRoundTrip_data() {
    QTest::addColumn<int>("provider");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected"); // the connection text of the next start
    QTest::newRow("server, tricky password") << 0 << " p;w=#,\"'x 口令 " << "server";
    QTest::newRow("server, empty password") << 0 << "" << "server";
    QTest::newRow("own file") << 1 << "" << "file";
}

void TestConfiger::settingsRoundTrip() {
    QFETCH(int, provider);
    QFETCH(QString, password);
    QFETCH(QString, expected);
    {
        TConfiger config;
        config.providerIdx = provider;
        config.defaultCon = false;
        config.mssqlServer = QStringLiteral("db.example.cn");
        config.mssqlPort = 6543;
        config.mssqlDb = QStringLiteral("工资");
        config.mssqlUser = QStringLiteral("clerk");
        config.mssqlPw = password;
        config.jetfile = QStringLiteral("/data/公司 工资;1.db");
        config.Save();
    }
    const QString text = FileText();
    // Spaces are trimmed first, because an empty or blank password would always be found in the
    // text.
    if (!password.trimmed().isEmpty())
        QVERIFY(!text.contains(password.trimmed()));
    QVERIFY(!text.contains(QStringLiteral("公司 工资")));
    // Readable and writable by its owner only (mode 0600): group and others get nothing.
    QCOMPARE(int(QFile::permissions(TConfiger::FileName()) & 0x0FFF), int(QFileDevice::ReadUser | QFileDevice::WriteUser));

    TConfiger again;
    QCOMPARE(again.providerIdx, provider);
    QVERIFY(!again.defaultCon);
    QCOMPARE(again.mssqlPw, password);
    QCOMPARE(again.mssqlDb, QStringLiteral("工资"));
    QCOMPARE(again.jetfile, QStringLiteral("/data/公司 工资;1.db"));
    // Parsing the built string back shows that a password containing ; = , quotes and spaces
    // survives the quoting unchanged.
    const TConnectionString cs = TConnectionString::Parse(again.ConnectionString());
    if (expected == u"server") {
        QCOMPARE(cs.Value(QStringLiteral("Provider")), QStringLiteral("QPSQL"));
        QCOMPARE(cs.Value(QStringLiteral("Password")), password);
        QCOMPARE(cs.Value(QStringLiteral("Port")), QStringLiteral("6543"));
        QCOMPARE(cs.Value(QStringLiteral("Initial Catalog")), QStringLiteral("工资"));
    } else {
        QCOMPARE(cs.Value(QStringLiteral("Provider")), QStringLiteral("QSQLITE"));
        QCOMPARE(cs.Value(QStringLiteral("Data Source")), QStringLiteral("/data/公司 工资;1.db"));
    }
}

void TestConfiger::fileKeepsWhatItDoesNotKnow() {
    QFile file(TConfiger::FileName());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is written by hand with CRLF line ends, a comment line, a value containing '=' and
    // quotes, and a section TConfiger does not use.
    file.write("; written by hand\r\n[db]\r\nprovideridx=0\r\nmssqlServer=a=b,c \"q\"\r\n[other]\r\nkeep=me, too\r\n");
    file.close();
    TConfiger config;
    QCOMPARE(config.providerIdx, 0);
    QCOMPARE(config.mssqlServer, QStringLiteral("a=b,c \"q\""));
    config.mssqlDb = QStringLiteral("x");
    config.Save();
    const QString text = FileText();
    // After Save, the comment and the section order are kept and the line ends become LF.
    QVERIFY(text.startsWith(QStringLiteral("; written by hand\n[db]\n")));
    QVERIFY(text.contains(QStringLiteral("mssqlServer=a=b,c \"q\"\n")));
    QVERIFY(text.contains(QStringLiteral("[other]\nkeep=me, too\n")));
    // One [db] section means Save rewrote the keys in place rather than appending a second
    // section.
    QCOMPARE(text.count(QStringLiteral("[db]")), 1);
}

void TestConfiger::lastLoginSurvivesSaves() {
    QCOMPARE(TConfiger::LoadLastLoginId(), QString());
    TConfiger config; // read before the login is written
    TConfiger::SaveLastLoginId(QStringLiteral("张会计"));
    // This TConfiger was read before the login was written, yet its Save keeps that login rather
    // than writing back an older value.
    config.Save();
    QCOMPARE(TConfiger::LoadLastLoginId(), QStringLiteral("张会计"));
}

void TestConfiger::lookup_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("message");
    // Five lines give host, port, user, password and database in that order. A four-line reply
    // gives an empty Data Source and no message. A failed request gives an empty Data Source plus
    // one message.
    QTest::newRow("five lines") << QByteArray("10.1.2.3\r\n5433\r\npayroll\r\ns3cret;x\r\nzq\r\n") << true << "10.1.2.3" << "";
    QTest::newRow("four lines") << QByteArray("10.1.2.3\n5433\npayroll\nzq\n") << true << "" << "";
    QTest::newRow("unreachable") << QByteArray() << false << ""
                                 << "\r\n无法获得DIP连接信息,请检查网络是否畅通.\t";
}

void TestConfiger::lookup() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, reachable);
    QFETCH(QString, host);
    QFETCH(QString, message);
    TTinyHttpServer server(reply);
    TConfiger config;
    config.providerIdx = TConfiger::Lookup;
    config.dipUser = QStringLiteral("张 x&y");
    if (reachable) {
        config.dipUrl = server.Url();
    } else {
        config.dipUrl = server.Url();
        server.close(); // nothing listens there any more
    }
    // The timeout is static and bounds how long the unreachable row waits.
    TConfiger::LookupTimeoutMs = 3000;
    const TConnectionString cs = TConnectionString::Parse(config.ConnectionString());
    QCOMPARE(cs.Value(QStringLiteral("Data Source")), host);
    if (!host.isEmpty()) {
        QCOMPARE(cs.Value(QStringLiteral("Port")), QStringLiteral("5433"));
        QCOMPARE(cs.Value(QStringLiteral("User ID")), QStringLiteral("payroll"));
        QCOMPARE(cs.Value(QStringLiteral("Password")), QStringLiteral("s3cret;x"));
        QCOMPARE(cs.Value(QStringLiteral("Initial Catalog")), QStringLiteral("zq"));
    }
    if (reachable) {
        QCOMPARE(server.Requests.size(), 1);
        // The user name is percent-encoded as UTF-8 in the query. The space and '&' become %20 and
        // %26, so they cannot split the query.
        QCOMPARE(server.Requests.first(), QStringLiteral("GET /dip?user=%E5%BC%A0%20x%26y HTTP/1.1"));
    }
    // The message list is compared whole, so exactly one message appears in the failed case and
    // none otherwise.
    QCOMPARE(FPrompts->Texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestConfiger::dialogControls() {
    TDBConfigFrm dialog;
    auto* provider = dialog.findChild<QComboBox*>(QStringLiteral("cbxProvider1"));
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("jetfileEdit1"));
    auto* useDefault = dialog.findChild<QCheckBox*>(QStringLiteral("jetDefaultCheckBox1"));
    auto* server = dialog.findChild<QLineEdit*>(QStringLiteral("mssqlServerEdit1"));
    auto* database = dialog.findChild<QLineEdit*>(QStringLiteral("mssqlDbEdit1"));
    auto* port = dialog.findChild<QLineEdit*>(QStringLiteral("mssqlPortEdit1"));
    QVERIFY(provider && file && useDefault && server && database && port);
    // Index 1 is the file provider, which is selected at first. Index 0 is the server.
    QCOMPARE(provider->currentIndex(), 1);
    QCOMPARE(provider->itemText(0), QStringLiteral("PostgreSQL 数据库服务器 (网络版)"));
    QVERIFY(useDefault->isChecked());
    // While the default box is checked, the file edit is disabled. Unchecking it enables the edit.
    QVERIFY(!file->isEnabled());
    useDefault->setChecked(false);
    QVERIFY(file->isEnabled());

    provider->setCurrentIndex(0);
    port->setText(QStringLiteral("54x"));
    // A port that is not a whole number from 1 to 65535 makes Apply refuse with a message. It
    // writes no file.
    QVERIFY(!dialog.Apply());
    QCOMPARE(FPrompts->LastText(), QStringLiteral("\r\n端口必须是 1 到 65535 之间的整数.\t"));
    QVERIFY(!QFile::exists(TConfiger::FileName()));

    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    server->setFocus();
    // Enter in a box moves focus to the next box, here the database box, instead of pressing the
    // dialog's default button.
    QTest::keyClick(server, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), database);
    QVERIFY(dialog.isVisible()); // Enter moved on, it did not close the dialog
}

// A saved file that is not there (a typo, a share not mounted yet) is never created in its place:
// the dialog opens with the file's name.
void TestConfiger::connectAtStartupRetriesWithTheSavedSettings_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("folder not there") << "/nonexistent-folder/none.db";
    QTest::newRow("file not there in a folder that is") << "HOME/工资 2023.db";
}

void TestConfiger::connectAtStartupRetriesWithTheSavedSettings() {
    QFETCH(QString, file);
    // The "HOME" placeholder becomes the test's temporary folder, so the second row names a
    // missing file in a folder that exists.
    file.replace(QStringLiteral("HOME"), FHome->path());
    {
        TConfiger config;
        config.defaultCon = false;
        config.jetfile = file;
        config.Save();
    }
    int shown = 0;
    const bool connected = ConnectAtStartup([&](TDBConfigFrm& dialog) {
        ++shown;
        dialog.findChild<QCheckBox*>(QStringLiteral("jetDefaultCheckBox1"))->setChecked(true);
        dialog.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        // The runner answers whether the dialog was accepted, so clicking OK counts as a confirmed
        // choice.
        return dialog.result() == QDialog::Accepted;
    });
    QVERIFY(connected);
    QCOMPARE(shown, 1);
    QCOMPARE(FPrompts->Messages.size(), 1);
    // The single message starts with the connection-failure text and names the missing file.
    QVERIFY(FPrompts->LastText().startsWith(QStringLiteral("\r\n连接时失败,提示如下:")));
    QVERIFY2(FPrompts->LastText().contains(file), qPrintable(FPrompts->LastText()));
    QVERIFY(!QFile::exists(file));
    QVERIFY(QFile::exists(DefaultDatabaseFile()));
    QCOMPARE(Db().ConnectionValue(QStringLiteral("Data Source")), DefaultDatabaseFile());
    // A fresh TConfiger reads the file again, which shows the dialog's switch to the default
    // database was saved.
    QVERIFY(TConfiger().defaultCon);
}

void TestConfiger::cancellingTheDialogEndsStartUp() {
    {
        TConfiger config;
        config.providerIdx = TConfiger::Server;
        config.mssqlServer = QStringLiteral("127.0.0.1");
        // Nothing listens on port 1 on the local host, so the first connection attempt fails and
        // the dialog opens.
        config.mssqlPort = 1; // nothing listens there
        config.Save();
    }
    int shown = 0;
    QVERIFY(!ConnectAtStartup([&](TDBConfigFrm&) {
        ++shown;
        return false;
    }));
    // After one cancelled showing, ConnectAtStartup gives up and returns false, and the database
    // stays disconnected.
    QCOMPARE(shown, 1);
    QVERIFY(!Db().IsConnected());
}

QTEST_MAIN(TestConfiger)
#include "tst_configer.moc"
