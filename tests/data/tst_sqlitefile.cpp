/*
 * Tests how a connection treats its SQLite file: a missing file must be refused rather than
 * created, the default database and its home folder must be created readable by the owner only,
 * and a file with one damaged page must be refused without being changed. Each test gets a fresh
 * scripted prompter, so its Messages and LastText hold only that test's messages. BuildDatabase
 * makes one sample database on first use, and every damaged-file row copies it before changing the
 * copy.
 */
#include "data/ConnectionString.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "data/Errors.h"
#include "data/HomeFolder.h"
#include "data/ScriptedPrompter.h"
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QtTest>
#include <sys/stat.h>

// The SQLite file behind a connection: which files may be created, with which mode, and what a
// damaged file does.
class TestSqliteFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void missingFilesAreNotCreated_data();
    void missingFilesAreNotCreated();
    void defaultDatabaseIsCreatedForItsOwnerOnly();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();

private:
    // Every file the tests make or look for lives in the temporary folder, which is removed with
    // the test object.
    QString Path(const QString& name) const { return FFolder.filePath(name); }
    QString BuildDatabase();

    QTemporaryDir FFolder;
    // Created in init and destroyed in cleanup. The scope is built on the prompter, so cleanup
    // resets the scope first and the prompter second.
    std::unique_ptr<TScriptedPrompter> FPrompts;
    std::unique_ptr<TPrompterScope> FScope;
};

namespace {

constexpr int kPrivateFile = 0600;
constexpr int kPrivateFolder = 0700;

// Returns the permission bits of path, including setuid, setgid and sticky, or -1 when stat fails.
// A file with st_mode 0100600 gives 0600, so missing files never compare equal to a mode.
int Mode(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// SHA-256 of the whole file, or an empty array when the file cannot be opened. Two equal digests
// show that a connection attempt wrote nothing.
QByteArray Digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

void TestSqliteFile::initTestCase() {
    QVERIFY(FFolder.isValid());
    // The usual mask, under which files are readable by everyone unless the program says otherwise.
    ::umask(022);
    // A home folder that is not there yet, two levels down: the program makes it.
    QVERIFY(!QFileInfo::exists(Path(QStringLiteral("user"))));
    // Points the program's home at that missing folder, so the default-database test sees the
    // folder created from nothing.
    qputenv("ZQHRM_HOME", Path(QStringLiteral("user/zqhrmw")).toUtf8());
}

void TestSqliteFile::init() {
    FPrompts = std::make_unique<TScriptedPrompter>();
    FScope = std::make_unique<TPrompterScope>(*FPrompts);
}

void TestSqliteFile::cleanup() {
    FScope.reset();
    FPrompts.reset();
}

void TestSqliteFile::missingFilesAreNotCreated_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("mistyped name in a folder that is there") << "payrol.db";
    QTest::newRow("folder not there, like a share not mounted yet") << "share/payroll.db";
    QTest::newRow("the default name in another folder") << "other/zqhrmw.db";
}

void TestSqliteFile::missingFilesAreNotCreated() {
    QFETCH(QString, file);
    // Made on every row so that the third row's folder exists and only the file is missing.
    QVERIFY(QDir(FFolder.path()).mkpath(QStringLiteral("other")));
    const QString path = Path(file);
    const QString connection = TConnectionString::ForSqlite(path);

    TDatabase db;
    // Connect reports the failure as exactly one prompt message that names the path and says the
    // file does not exist. Open, below, throws EDatabaseError instead. Neither call may leave a
    // file behind.
    QVERIFY(!db.Connect(connection));
    QVERIFY(!db.IsConnected());
    QCOMPARE(FPrompts->Messages.size(), 1);
    const QString message = FPrompts->LastText();
    QVERIFY2(message.contains(QStringLiteral("连接时失败")) && message.contains(path) &&
                 message.contains(QStringLiteral("不存在")),
             qPrintable(message));
    QVERIFY(!QFileInfo::exists(path));

    QVERIFY_THROWS_EXCEPTION(EDatabaseError, db.Open(connection));
    QVERIFY(!QFileInfo::exists(path));
}

// The home folder, the default database and the files SQLite keeps beside it hold salaries and
// password digests: they are the owner's alone, whatever the process's mask lets through.
void TestSqliteFile::defaultDatabaseIsCreatedForItsOwnerOnly() {
    // By the time HomeFolder returns, the folder must exist with mode 0700. For a missing folder,
    // Mode would give -1.
    const QString file = DefaultDatabaseFile();
    QCOMPARE(Mode(HomeFolder()), kPrivateFolder);
    QVERIFY(!QFileInfo::exists(file));

    TDatabase db;
    QVERIFY2(db.Connect(DefaultConnectionString()), qPrintable(FPrompts->LastText()));
    QCOMPARE(VarToText(db.SelectValue(QStringLiteral("select LoginId from [operator]"))), QStringLiteral("sa"));
    // The write is needed so that SQLite's -wal and -shm files exist and their modes can be
    // checked.
    db.ExecSQL(QStringLiteral("update [operator] set [Note] = :Note"), {MakeParam(QStringLiteral("Note"), QStringLiteral("x"))});
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QVERIFY2(QFileInfo::exists(file + suffix), qPrintable(suffix));
        QCOMPARE(Mode(file + suffix), kPrivateFile);
    }
    db.SetConnected(false);
    // Reconnecting to the now existing file must not prompt at all, and the count covers the whole
    // test.
    QVERIFY(db.Connect(DefaultConnectionString()));
    QCOMPARE(FPrompts->Messages.size(), 0);
}

// A database with a few hundred rows beside the system tables, closed so that every page is in the
// file itself.
QString TestSqliteFile::BuildDatabase() {
    const QString path = Path(QStringLiteral("built.db"));
    // The database is built once and reused by every row of damagedFilesAreRefused. A failure at
    // any step returns an empty path.
    if (QFileInfo::exists(path))
        return path;
    // Connect refuses files that are not there, so an empty file is created first.
    QFile empty(path);
    if (!empty.open(QIODevice::WriteOnly))
        return {};
    empty.close();
    TDatabase db;
    if (!db.Connect(TConnectionString::ForSqlite(path)))
        return {};
    db.Execute(QStringLiteral("create table pay (Id integer primary key, Name varchar(200), Amount float)"));
    db.Execute(QStringLiteral("create index pay_name on pay(Name)"));
    db.BeginTrans();
    // 600 rows with names repeated eight times spread the data over many pages, enough for the
    // caller's check of more than 20 pages.
    for (int id = 1; id <= 600; ++id)
        db.ExecSQL(QStringLiteral("insert into pay(Id, Name, Amount) values (:Id, :Name, :Amount)"),
                   {MakeParam(QStringLiteral("Id"), id), MakeParam(QStringLiteral("Name"), QStringLiteral("员工%1").arg(id).repeated(8)),
                    MakeParam(QStringLiteral("Amount"), id * 10.5)});
    db.CommitTrans();
    return path;
}

void TestSqliteFile::damagedFilesAreRefused_data() {
    QTest::addColumn<QString>("page"); // which page is overwritten with random bytes
    QTest::newRow("nothing overwritten") << "";
    QTest::newRow("the first page, with the file header") << "first";
    QTest::newRow("the root page of the operator table") << "operator";
    QTest::newRow("the root page of a large table") << "pay";
    QTest::newRow("the root page of an index") << "pay_name";
    QTest::newRow("a page in the middle of the file") << "middle";
    QTest::newRow("the last page") << "last";
}

void TestSqliteFile::damagedFilesAreRefused() {
    QFETCH(QString, page);
    const QString built = BuildDatabase();
    QVERIFY(!built.isEmpty());
    qint64 pageNumber = 0;
    qint64 pageSize = 0;
    {
        TDatabase db;
        db.Open(TConnectionString::ForSqlite(built));
        pageSize = VarToInt(db.SelectValue(QStringLiteral("PRAGMA page_size")));
        const qint64 pages = VarToInt(db.SelectValue(QStringLiteral("PRAGMA page_count")));
        QVERIFY(pages > 20);
        // Picks the damaged page. For example, with 40 pages, middle is 20, which begins at byte
        // offset 19 × page_size. Named rows look up the object's root page in sqlite_master.
        if (page == u"first")
            pageNumber = 1;
        else if (page == u"middle")
            pageNumber = pages / 2;
        else if (page == u"last")
            pageNumber = pages;
        else if (!page.isEmpty())
            pageNumber = VarToInt(db.SelectValue(QStringLiteral("select rootpage from sqlite_master where name = :Name"),
                                                 {MakeParam(QStringLiteral("Name"), page)}));
    }
    // A name that only survives the way to SQLite when it is quoted as it must be.
    const QString path = Path(QStringLiteral("工资 #1 %41?.db"));
    // QFile::copy does not overwrite an existing file, so the previous row's copy is removed
    // first.
    QFile::remove(path);
    QVERIFY(QFile::copy(built, path));
    if (pageNumber > 0) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray noise(pageSize, Qt::Uninitialized);
        // Seeding with the page number makes the noise the same on every run for a given row.
        QRandomGenerator random{quint32(pageNumber)};
        for (char& byte : noise)
            byte = char(random.bounded(256));
        QVERIFY(file.seek((pageNumber - 1) * pageSize));
        QCOMPARE(file.write(noise), pageSize);
    }
    const QByteArray before = Digest(path);

    TDatabase db;
    const bool connected = db.Connect(TConnectionString::ForSqlite(path));
    // The undamaged copy must open, so a refusal in the other rows comes from the damage and not
    // from the quoted name.
    if (page.isEmpty()) {
        QVERIFY2(connected, qPrintable(FPrompts->LastText()));
        return;
    }
    QVERIFY(!connected);
    QVERIFY(!db.IsConnected());
    QCOMPARE(FPrompts->Messages.size(), 1);
    const QString message = FPrompts->LastText();
    // The single message must name the file and say that it is damaged, and it must mention a
    // backup.
    QVERIFY2(message.contains(path) && message.contains(QStringLiteral("已损坏")) && message.contains(QStringLiteral("备份")),
             qPrintable(message));
    QCOMPARE(Digest(path), before); // refused before anything was written
}

QTEST_GUILESS_MAIN(TestSqliteFile)
#include "tst_sqlitefile.moc"
