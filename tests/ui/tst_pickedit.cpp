/*
 * Tests the record-picking edit box through TCountedPickEdit, a subclass whose records count their
 * own live copies. Present shows the name as text and puts the id in Tag. RunPicker notes how
 * often it ran and which id was preselected, then adopts the queued Offered record or reports a
 * cancel. The tests drive SetRecord, Clear and the "..." button, then read text, Tag, Value, the
 * RecordChanged signal and the counter. Alive is shared by every test, so the ownership test
 * measures against the count it reads at its start, not against zero.
 */
#include "ui/zqRecordPickEdit.h"
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A record that counts its live copies, so the test sees what the box holds and frees.
struct RCounted {
    RCounted() { ++Alive; }
    // Copying copies both fields and counts one more live record; assignment adds no object, so it
    // leaves the count alone.
    RCounted(const RCounted& other) : Id(other.Id), Name(other.Name) { ++Alive; }
    RCounted& operator=(const RCounted&) = default;
    ~RCounted() { --Alive; }
    int Id = 0;
    QString Name;
    // One counter for the whole program, never reset between tests.
    static inline int Alive = 0;
};

// A kind as the employee or benefit-item boxes are: the name shown, the id in Tag and as value; its
// picker hands over the record queued for it, or nothing.
class TCountedPickEdit : public TzqRecordPickEdit<RCounted> {
public:
    using TzqRecordPickEdit::TzqRecordPickEdit;

    // An empty box gives an invalid QVariant, which is why an empty box reports a null value.
    QVariant Value() const override { return Record() ? QVariant(Record()->Id) : QVariant(); }

    // The record the next picker run hands over; left unset, the run acts as a cancel.
    std::optional<RCounted> Offered;
    int Opened = 0;
    // Stays -1 until the picker first runs; after that it holds the current record's id, or 0 when
    // the box was empty.
    int PreselectedId = -1;

protected:
    void Present(const RCounted& record) override {
        setText(record.Name);
        SetTag(record.Id);
    }
    // Returns true only after adopting Offered through SetRecord; on false the box keeps what it
    // had, which the cancelled row checks.
    bool RunPicker() override {
        ++Opened;
        PreselectedId = Record() ? Record()->Id : 0;
        if (!Offered)
            return false;
        SetRecord(*Offered);
        return true;
    }
};

RCounted Make(int id, const QString& name) {
    RCounted record;
    record.Id = id;
    record.Name = name;
    return record;
}

} // namespace

// The picker edit box framework: one record owned per box, what it shows, and the "..." button.
class TestPickEdit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyBoxHasNullValue();
    void boxOwnsOneCopyAndFreesIt();
    void clearingEmptiesTextTagAndHint();
    void pickButtonOpensThePickerOnTheCurrentRecord_data();
    void pickButtonOpensThePickerOnTheCurrentRecord();
};

void TestPickEdit::emptyBoxHasNullValue() {
    TCountedPickEdit box;
    QVERIFY(box.IsEmpty());
    QVERIFY(!box.Record());
    QVERIFY(box.Value().isNull());
    QVERIFY(box.isReadOnly());
    QCOMPARE(box.Tag(), 0);
    QVERIFY(box.Hint().isEmpty());
}

void TestPickEdit::boxOwnsOneCopyAndFreesIt() {
    // Taken before the box exists, so later checks count only copies made inside this block.
    const int before = RCounted::Alive;
    {
        TCountedPickEdit box;
        {
            // The local record ends with its inner block, so the single extra live record counted
            // afterwards can only be the box's own copy.
            const RCounted record = Make(7, QStringLiteral("张三"));
            box.SetRecord(record);
        }
        QCOMPARE(RCounted::Alive, before + 1); // the box keeps its own copy
        QCOMPARE(box.text(), QStringLiteral("张三"));
        QCOMPARE(box.Tag(), 7);
        QCOMPARE(box.Value(), QVariant(7));

        // Make's result is a temporary gone by the end of the statement, so the count stays at one
        // only if the box freed its first record.
        box.SetRecord(Make(8, QStringLiteral("李四")));
        QCOMPARE(RCounted::Alive, before + 1); // refilling frees the first one
        QCOMPARE(box.Record()->Name, QStringLiteral("李四"));

        box.Clear();
        QCOMPARE(RCounted::Alive, before);
        QVERIFY(box.Value().isNull());

        box.SetRecord(Make(9, QStringLiteral("王五")));
        QCOMPARE(RCounted::Alive, before + 1);
    }
    QCOMPARE(RCounted::Alive, before); // and so does its end
}

void TestPickEdit::clearingEmptiesTextTagAndHint() {
    TCountedPickEdit box;
    box.SetRecord(Make(3, QStringLiteral("财务部")));
    box.SetHint(QStringLiteral("0100"));
    // Attached after SetRecord and SetHint, so the single emission it counts comes from Clear.
    QSignalSpy changed(&box, &TzqPickEdit::RecordChanged);
    box.Clear();
    QVERIFY(box.text().isEmpty());
    QCOMPARE(box.Tag(), 0);
    QVERIFY(box.Hint().isEmpty());
    QVERIFY(box.IsEmpty());
    QCOMPARE(changed.count(), 1);
}

void TestPickEdit::pickButtonOpensThePickerOnTheCurrentRecord_data() {
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("shown");
    // filled decides the preselected id (7 or 0); offered decides whether the text changes; only
    // the cancelled row keeps the first name.
    QTest::newRow("empty box, record picked") << false << true << "李四";
    QTest::newRow("filled box, record picked") << true << true << "李四";
    QTest::newRow("filled box, picker cancelled") << true << false << "张三";
}

void TestPickEdit::pickButtonOpensThePickerOnTheCurrentRecord() {
    QFETCH(bool, filled);
    QFETCH(bool, offered);
    QFETCH(QString, shown);
    QWidget window;
    // Parented to window, which deletes the box and its button when the test ends.
    auto* box = new TCountedPickEdit(&window);
    if (filled)
        box->SetRecord(Make(7, QStringLiteral("张三")));
    if (offered)
        box->Offered = Make(8, QStringLiteral("李四"));
    // findChild on window finds the button by the given name, so the button becomes a child of the
    // window.
    QPushButton* button = box->NewPickButton(&window, QStringLiteral("btnEmp"));
    QCOMPARE(button->text(), QStringLiteral("..."));
    QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("btnEmp")), button);
    // The click runs RunPicker before it returns, so Opened and the text can be checked right
    // away.
    button->click();
    QCOMPARE(box->Opened, 1);
    QCOMPARE(box->PreselectedId, filled ? 7 : 0);
    QCOMPARE(box->text(), shown);
}

QTEST_MAIN(TestPickEdit)
#include "tst_pickedit.moc"
