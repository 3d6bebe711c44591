/*
 * Exercises the report designer window end to end, driving it only through its public methods,
 * named actions and named panel widgets. Before each test, init builds a two-record wage data set,
 * lays a document out from it automatically, opens a designer on that document with the set
 * registered as d0 plus two variables, and shows it. Tests feed in synthesized mouse and key
 * input, scene drop events, panel edits or action triggers. They then check the document, the
 * scene, the selection, the modified flag and the undo stack. FStart keeps the opening layout, so
 * a test can prove that undo restores the document exactly by comparing against it.
 */
#include "data/DataSet.h"
#include "data/ScriptedPrompter.h"
#include "report/ReportAutoLayout.h"
#include "report/designer/ReportBandStrip.h"
#include "report/designer/ReportDesignItem.h"
#include "report/designer/ReportDesigner.h"
#include "report/designer/ReportFieldList.h"
#include "report/designer/ReportPropertyPanel.h"
#include "report/ReportFonts.h"
#include "report/ReportRenderer.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

using TType = TReportBand::TType;

// Three fields and two records. The captions and values matter: the column-header drop expects
// Pay's caption, and the barcode preview expects the two Name values in record order.
std::unique_ptr<TDataSet> Wages() {
    auto set = std::make_unique<TDataSet>();
    set->AddField(QStringLiteral("Name"), TFieldType::Text, QStringLiteral("姓名"), true, 20);
    set->AddField(QStringLiteral("Pay"), TFieldType::Float, QStringLiteral("实发"));
    set->AddField(QStringLiteral("Days"), TFieldType::Integer, QStringLiteral("天数"));
    set->CreateDataSet();
    set->AppendRecord({QStringLiteral("员工1"), 1000.5, 22});
    set->AppendRecord({QStringLiteral("员工2"), 2000.25, 21});
    return set;
}

// Returns the index of the first band of the given type, or -1 when there is none. Tests look
// bands up by type because adding or deleting a band shifts the indices of the others.
int BandOf(const TReportDocument& document, TType type) {
    for (int b = 0; b < document.Bands.size(); ++b)
        if (document.Bands.at(b).Type == type)
            return b;
    return -1;
}

// One caption per band in document order, so a test can check where a kind of band sits by finding
// its caption's position.
QStringList BandTypes(const TReportDocument& document) {
    QStringList types;
    for (const TReportBand& band : document.Bands)
        types << TReportBandStrip::TypeCaption(band.Type);
    return types;
}

} // namespace

class TestReportDesigner : public QObject {
    Q_OBJECT
    TScriptedPrompter FPrompts;
    // Installs FPrompts as the prompter for the current test; it is reset in cleanup only after
    // the designer is gone.
    std::unique_ptr<TPrompterScope> FScope;
    std::unique_ptr<TDataSet> FWages;
    std::unique_ptr<TReportDesigner> FDesigner;
    // The layout the designer opened with; Doc() compared against it shows that a chain of undos
    // returned every band, item and page setting.
    TReportDocument FStart;

    TReportDesigner& Designer() { return *FDesigner; }
    const TReportDocument& Doc() { return FDesigner->Document(); }
    // Looked up afresh on each call, because inserting a band ahead of the detail or summary band
    // changes its index.
    int Detail() { return BandOf(Doc(), TType::Detail); }
    int Summary() { return BandOf(Doc(), TType::Summary); }

    // Converts scene coordinates to viewport pixels, so synthesized mouse events land on the
    // intended scene spot whatever the view's scale or scroll.
    QPoint ViewPoint(QPointF scenePos) { return Designer().View()->mapFromScene(scenePos); }
    // inItem is in the design item's local coordinates, so (0,0) is its top-left and
    // (width,height) its bottom-right corner.
    QPointF SceneOf(TReportItemRef ref, QPointF inItem = {}) {
        return Designer().Scene()->DesignItem(ref)->mapToScene(inItem);
    }
    // Press, two moves and release all go to the viewport, so the scene sees a drag rather than a
    // click; the midpoint move gives it motion before the final position.
    void Drag(QPointF fromScene, QPointF toScene) {
        QWidget* viewport = Designer().View()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, ViewPoint(fromScene));
        QTest::mouseMove(viewport, ViewPoint((fromScene + toScene) / 2));
        QTest::mouseMove(viewport, ViewPoint(toScene));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, ViewPoint(toScene));
        QCoreApplication::processEvents(); // the edit waits for the mouse handler to return
    }
    // Looks the child up by object name and aborts the whole run with qFatal when it is missing,
    // so a renamed widget fails loudly instead of through a null pointer.
    template <typename T> T* Find(const char* name) {
        T* widget = Designer().findChild<T*>(QString::fromLatin1(name));
        if (widget == nullptr)
            qFatal("no widget %s", name);
        return widget;
    }
    QAction* Action(const char* name) { return Find<QAction>(name); }

private slots:
    void init() {
        // Drops answers and messages left over from the previous test, so every test starts with
        // an empty script.
        FPrompts.Clear();
        FScope = std::make_unique<TPrompterScope>(FPrompts);
        FWages = Wages();
        FStart = TReportAutoLayout::Build(*FWages, QStringLiteral("工资表"));
        FDesigner = std::make_unique<TReportDesigner>(FStart, QStringLiteral("工资表"));
        // The d0 set and the two variable names become the entries the field list offers, which
        // the first test checks.
        FDesigner->SetSources({{QStringLiteral("d0"), FWages.get()}},
                              {QStringLiteral("u_Company"), QStringLiteral("u_Operator")});
        FDesigner->show();
        // Waits until the window is exposed so that the synthesized mouse and key input reaches a
        // mapped viewport.
        QVERIFY(QTest::qWaitForWindowExposed(FDesigner.get()));
    }
    void cleanup() {
        // The designer is destroyed before the prompter scope it was created under.
        FDesigner.reset();
        FScope.reset();
    }

    // The scene mirrors the document: one strip per band and one design item per document item.
    // Each item sits at its rect's top-left, so item positions are band-local and in the
    // document's units. The field list offers data fields, variables and page counters. A fresh
    // designer shows the document page, is unmodified and has actNew disabled.
    void showsTheLayoutAndWhatCanBeDraggedOntoIt() {
        QCOMPARE(Doc(), FStart);
        QCOMPARE(Designer().Scene()->BandCount(), FStart.Bands.size());
        for (int b = 0; b < FStart.Bands.size(); ++b)
            for (int i = 0; i < FStart.Bands.at(b).Items.size(); ++i) {
                const TReportDesignItem* item = Designer().Scene()->DesignItem({b, i});
                QVERIFY(item != nullptr);
                QCOMPARE(item->pos(), FStart.Bands.at(b).Items.at(i).Rect.topLeft());
            }
        QCOMPARE(Designer().Scene()->Strip(0)->Width(), FStart.Page.PrintableWidth());
        for (const char* expression : {"[d0.Name]", "[d0.Pay]", "[u_Company]", "[Page]", "[Pages]"})
            QVERIFY2(Designer().FieldList()->FindExpression(QString::fromUtf8(expression)), expression);
        QCOMPARE(Designer().Panel()->CurrentPage(), TReportPropertyPanel::TPage::Document);
        QVERIFY(Designer().windowTitle().contains(QStringLiteral("工资表")));
        QVERIFY(!Designer().IsModified());
        QVERIFY(!Action("actNew")->isEnabled());
    }

    void draggingMovesOnTheGridAndUndoes() {
        const TReportItemRef ref{Detail(), 1};
        const QRectF before = Doc().Bands.at(ref.Band).Items.at(ref.Index).Rect;
        // The press is at the item's centre so it grabs the body rather than the corner, which the
        // resize test uses as a handle.
        const QPointF grip = SceneOf(ref, QPointF(before.width() / 2, before.height() / 2));
        Drag(grip, grip + QPointF(10.3, 0));
        const QRectF after = Doc().Bands.at(ref.Band).Items.at(ref.Index).Rect;
        // The grid is absolute: the item lands on the nearest millimetre to where it was dropped.
        QCOMPARE(after.topLeft(), QPointF(std::round(before.left() + 10.3), before.top()));
        QCOMPARE(after.size(), before.size());
        QCOMPARE(Designer().SelectedItems(), QList<TReportItemRef>{ref});
        QVERIFY(Designer().IsModified());
        // The move is recorded as a single named undo step.
        QCOMPARE(Designer().UndoStack()->undoText(), QStringLiteral("移动"));

        // Undo must restore both the document and the scene item's position; redo reapplies the
        // snapped rect.
        Action("actUndo")->trigger();
        QCOMPARE(Doc(), FStart);
        QCOMPARE(Designer().Scene()->DesignItem(ref)->pos(), before.topLeft());
        Action("actRedo")->trigger();
        QCOMPARE(Doc().Bands.at(ref.Band).Items.at(ref.Index).Rect, after);
    }

    // MoveItems with a scene point inside another band's strip removes the item from its band and
    // appends it to the target band. The point relative to that strip becomes its new top-left,
    // and its size is kept. With the target at strip + (50,1), the rect becomes (50,1) with the
    // old size. The selection follows the item to {summary, summaryCount}, and one undo restores
    // both bands.
    void draggingIntoAnotherBandMovesTheItemThere() {
        const int detail = Detail();
        const int summary = Summary();
        const TReportItem moved = Doc().Bands.at(detail).Items.at(0);
        const int detailCount = int(Doc().Bands.at(detail).Items.size());
        const int summaryCount = int(Doc().Bands.at(summary).Items.size());
        const QPointF target = Designer().Scene()->Strip(summary)->scenePos() + QPointF(50, 1);
        Designer().MoveItems({{{detail, 0}, target}});
        QCOMPARE(Doc().Bands.at(detail).Items.size(), detailCount - 1);
        QCOMPARE(Doc().Bands.at(summary).Items.size(), summaryCount + 1);
        const TReportItem arrived = Doc().Bands.at(summary).Items.last();
        QCOMPARE(arrived.Text, moved.Text);
        QCOMPARE(arrived.Rect, QRectF(QPointF(50, 1), moved.Rect.size()));
        QCOMPARE(Designer().SelectedItems(), (QList<TReportItemRef>{{summary, summaryCount}}));
        Designer().UndoStack()->undo();
        QCOMPARE(Doc(), FStart);
    }

    void handleResizesAndBandEdgeChangesHeight() {
        // Selected first; the drag then starts exactly on its bottom-right corner, and the rect
        // grows by the drag's 5 in width only, keeping its top-left.
        const TReportItemRef ref{Detail(), 0};
        Designer().SelectItems({ref});
        const QRectF before = Doc().Bands.at(ref.Band).Items.at(ref.Index).Rect;
        const QPointF corner = SceneOf(ref, QPointF(before.width(), before.height()));
        Drag(corner, corner + QPointF(5, 0));
        QCOMPARE(Doc().Bands.at(ref.Band).Items.at(ref.Index).Rect,
                 QRectF(before.topLeft(), before.size() + QSizeF(5, 0)));
        QCOMPARE(Designer().UndoStack()->undoText(), QStringLiteral("改变大小"));

        Designer().SelectItems({});
        const int summary = Summary();
        const double height = Doc().Bands.at(summary).Height;
        const TReportBandStrip* strip = Designer().Scene()->Strip(summary);
        // The band's bottom edge lies at its height below the strip's scene position; the grab
        // point is at 90% of the strip width on that edge. Dragging down 4 turns a height h into h
        // + 4.
        const QPointF edge = strip->scenePos() + QPointF(strip->Width() * 0.9, height);
        Drag(edge, edge + QPointF(0, 4));
        QCOMPARE(Doc().Bands.at(summary).Height, height + 4);
        // The scene is built anew after the edit, and the bands below follow the new height.
        const double top = Designer().Scene()->Strip(summary)->scenePos().y();
        // The next strip starts below this band's new height plus the gap and the caption height,
        // so a caption is counted between each pair of bands.
        QCOMPARE(Designer().Scene()->Strip(summary + 1)->scenePos().y(),
                 top + height + 4 + TReportDesignScene::BandGap + TReportBandStrip::CaptionHeight);
    }

    // A plain arrow moves the selection by 1 and a Shift arrow by 0.1; each key press is its own
    // undo step, hence a count of 2.
    void arrowKeysNudgeTheSelection() {
        const TReportItemRef ref{Detail(), 0};
        Designer().SelectItems({ref});
        const QPointF before = Doc().Bands.at(ref.Band).Items.at(ref.Index).Rect.topLeft();
        // The view needs focus so the key clicks sent to its viewport are handled.
        Designer().View()->setFocus();
        QTest::keyClick(Designer().View()->viewport(), Qt::Key_Right);
        QCoreApplication::processEvents();
        QTest::keyClick(Designer().View()->viewport(), Qt::Key_Down, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        const QPointF after = Doc().Bands.at(ref.Band).Items.at(ref.Index).Rect.topLeft();
        QCOMPARE(after.x(), before.x() + 1);
        // Compared with a tolerance because adding 0.1 in floating point need not give the exact
        // decimal.
        QVERIFY(qAbs(after.y() - (before.y() + 0.1)) < 1e-9);
        QCOMPARE(Designer().UndoStack()->count(), 2);
    }

    // What a dropped field becomes depends on the band and the field type. In the summary, Float
    // and Integer fields are wrapped in SUM, and only Float gets the money format; text fields
    // stay plain. In the column header a field becomes its caption, and page counters pass through
    // unchanged.
    void droppingAFieldAddsItsText_data() {
        QTest::addColumn<int>("bandType");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::newRow("field on the detail") << int(TType::Detail) << "[d0.Name]"
                                             << "[d0.Name]"
                                             << "";
        QTest::newRow("money in the summary") << int(TType::Summary) << "[d0.Pay]"
                                              << "SUM([d0.Pay])"
                                              << "#,##0.00";
        QTest::newRow("count in the summary") << int(TType::Summary) << "[d0.Days]"
                                              << "SUM([d0.Days])"
                                              << "";
        QTest::newRow("text in the summary") << int(TType::Summary) << "[d0.Name]"
                                             << "[d0.Name]"
                                             << "";
        QTest::newRow("caption in the column header") << int(TType::ColumnHeader) << "[d0.Pay]"
                                                      << "实发"
                                                      << "";
        QTest::newRow("pages in the footer") << int(TType::PageFooter) << "[Pages]"
                                             << "[Pages]"
                                             << "";
    }
    void droppingAFieldAddsItsText() {
        QFETCH(int, bandType);
        QFETCH(QString, expression);
        QFETCH(QString, text);
        QFETCH(QString, format);
        // What the field list hands to a drag is what the scene receives.
        const QModelIndex index =
            Designer().FieldList()->indexFromItem(Designer().FieldList()->FindExpression(expression));
        // QAbstractItemModel::mimeData returns a new object that the caller owns, so unique_ptr
        // deletes it after the drop.
        std::unique_ptr<QMimeData> mime(Designer().FieldList()->model()->mimeData({index}));
        QVERIFY(mime);
        const int band = BandOf(Doc(), TType(bandType));
        const QPointF at = Designer().Scene()->Strip(band)->scenePos() + QPointF(20.2, 0.9);
        // The drop is built by hand and sent synchronously, so isAccepted right after sendEvent
        // tells whether the scene took it.
        QGraphicsSceneDragDropEvent drop(QEvent::GraphicsSceneDrop);
        drop.setScenePos(at);
        drop.setMimeData(mime.get());
        drop.setProposedAction(Qt::CopyAction);
        drop.setPossibleActions(Qt::CopyAction);
        QCoreApplication::sendEvent(Designer().Scene(), &drop);
        QVERIFY(drop.isAccepted());
        QCoreApplication::processEvents();

        const TReportItem& added = Doc().Bands.at(band).Items.last();
        QCOMPARE(Doc().Bands.at(band).Items.size(), FStart.Bands.at(band).Items.size() + 1);
        QCOMPARE(added.Text, text);
        QCOMPARE(added.Format, format);
        // The drop point's 20.2 snaps to 20; whatever the item's height, its bottom must stay
        // within the band.
        QCOMPARE(added.Rect.left(), 20.0);
        QVERIFY(added.Rect.bottom() <= Doc().Bands.at(band).Height + 1e-9);
    }

    // Pasting into the band the copies came from offsets them by (2,2) from the originals, appends
    // them and selects them.
    void copiedItemsPasteIntoTheCurrentBand() {
        const int detail = Detail();
        const int summary = Summary();
        const QList<TReportItem> items = Doc().Bands.at(detail).Items;
        Designer().SelectItems({{detail, 0}, {detail, 1}});
        Action("actCopy")->trigger();
        Action("actPaste")->trigger();
        // Into the same band they move off the originals.
        QCOMPARE(Doc().Bands.at(detail).Items.size(), items.size() + 2);
        QCOMPARE(Doc().Bands.at(detail).Items.at(items.size()).Rect, items.at(0).Rect.translated(2, 2));
        QCOMPARE(Designer().SelectedItems(),
                 (QList<TReportItemRef>{{detail, int(items.size())}, {detail, int(items.size()) + 1}}));
        // With nothing selected and the summary band current, the paste goes to the summary at the
        // copied rects with no offset; items.at(1) lands last because it was copied second.
        Designer().SelectItems({});
        Designer().SetCurrentBand(summary);
        Action("actPaste")->trigger();
        const TReportItem pasted = Doc().Bands.at(summary).Items.last();
        QCOMPARE(pasted.Text, items.at(1).Text);
        QCOMPARE(pasted.Rect, items.at(1).Rect);
        QCOMPARE(Designer().UndoStack()->undoText(), QStringLiteral("粘贴"));
    }

    // The item page applies an edit to every selected item as one undo step. The font size on two
    // items counts once, and bold makes a second step.
    void panelEditsEverySelectedItemInOneStep() {
        const int detail = Detail();
        Designer().SelectItems({{detail, 0}, {detail, 1}});
        QCOMPARE(Designer().Panel()->CurrentPage(), TReportPropertyPanel::TPage::Item);
        Find<QDoubleSpinBox>("edtFontSize")->setValue(14);
        QCOMPARE(Doc().Bands.at(detail).Items.at(0).FontSize, 14.0);
        QCOMPARE(Doc().Bands.at(detail).Items.at(1).FontSize, 14.0);
        QCOMPARE(Designer().UndoStack()->count(), 1);
        Find<QCheckBox>("chkBold")->setChecked(true);
        QVERIFY(Doc().Bands.at(detail).Items.at(1).Bold);

        Designer().SelectItems({{detail, 1}});
        auto* text = Find<QLineEdit>("edtText");
        QCOMPARE(text->text(), FStart.Bands.at(detail).Items.at(1).Text);
        text->setText(QStringLiteral("[d0.Days] 天"));
        // The line edit commits on editingFinished rather than on each keystroke, and only the
        // selected item's text changes.
        emit text->editingFinished();
        QCOMPARE(Doc().Bands.at(detail).Items.at(1).Text, QStringLiteral("[d0.Days] 天"));
        QCOMPARE(Doc().Bands.at(detail).Items.at(0).Text, FStart.Bands.at(detail).Items.at(0).Text);
        // Leaving the box without a change adds nothing to undo.
        emit text->editingFinished();
        // Three steps in all: font size, bold and text; the repeated editingFinished with
        // unchanged text added none.
        QCOMPARE(Designer().UndoStack()->count(), 3);

        Designer().UndoStack()->undo();
        Designer().UndoStack()->undo();
        Designer().UndoStack()->undo();
        QCOMPARE(Doc(), FStart);
    }

    // Text is asked for in the Simplified Chinese face by name; an older layout's SimSun, which Linux
    // lacks, shows as the face it prints in.
    void itemsShowTheFaceTheyPrintIn() {
        const int detail = Detail();
        Designer().SetCurrentBand(detail);
        Action("actText")->trigger();
        QCOMPARE(Doc().Bands.at(detail).Items.last().FontFamily, TReportFonts::PrintFace);
        auto* family = Find<QComboBox>("cbFontFamily");
        QCOMPARE(family->itemText(0), TReportFonts::PrintFace);
        Designer().SelectItems({{detail, 0}});
        // ChangeItems applies the lambda to the selected items under the given undo text.
        Designer().ChangeItems(QStringLiteral("字体"), [](TReportItem& item) { item.FontFamily = QStringLiteral("SimSun"); });
        Designer().SelectItems({});
        // Reselecting makes the panel read the item again, so the combo shows how SimSun is
        // displayed.
        Designer().SelectItems({{detail, 0}});
        QCOMPARE(family->currentText(), TReportFonts::PrintFace);
        QCOMPARE(Doc().Bands.at(detail).Items.at(0).FontFamily, QStringLiteral("SimSun")); // showing changes nothing
    }

    // A detail band can be put under a master data set from the panel.
    void panelPutsADetailBandUnderAMaster() {
        const int detail = Detail();
        Designer().SetCurrentBand(detail);
        auto* master = Find<QComboBox>("cbMaster");
        QVERIFY(master->isEnabled());
        // The combo is editable, and its value is committed by its line edit's editingFinished,
        // not by setCurrentText alone.
        master->setCurrentText(QStringLiteral("d0"));
        emit master->lineEdit()->editingFinished();
        for (const auto& [name, value] : {std::pair{"edtMasterKey", "Id"}, std::pair{"edtDetailKey", "PersonId"}}) {
            auto* box = Find<QLineEdit>(name);
            box->setText(QString::fromLatin1(value));
            emit box->editingFinished();
        }
        const TReportBand& band = Doc().Bands.at(detail);
        QCOMPARE((QStringList{band.Master, band.MasterKey, band.DetailKey}),
                 (QStringList{QStringLiteral("d0"), QStringLiteral("Id"), QStringLiteral("PersonId")}));
        // Master settings only apply to detail bands; with the summary band current, the combo is
        // disabled.
        Designer().SetCurrentBand(Summary());
        QVERIFY(!master->isEnabled());
    }

    void panelEditsTheBandAndThePage() {
        const int detail = Detail();
        Designer().SetCurrentBand(detail);
        QCOMPARE(Designer().Panel()->CurrentPage(), TReportPropertyPanel::TPage::Band);
        Find<QCheckBox>("chkRepeatColumnHeader")->setChecked(true);
        Find<QCheckBox>("chkCutLine")->setChecked(true);
        QVERIFY(Doc().Bands.at(detail).RepeatColumnHeader);
        QVERIFY(Doc().Bands.at(detail).CutLine);
        Find<QDoubleSpinBox>("edtBandHeight")->setValue(12);
        QCOMPARE(Doc().Bands.at(detail).Height, 12.0);

        // -1 means no current band, which switches the panel to the document page.
        Designer().SetCurrentBand(-1);
        QCOMPARE(Designer().Panel()->CurrentPage(), TReportPropertyPanel::TPage::Document);
        const bool landscape = Doc().Page.Landscape;
        Find<QCheckBox>("chkLandscape")->setChecked(!landscape);
        QCOMPARE(Doc().Page.Landscape, !landscape);
        // Toggling orientation changes the printable width, and the rebuilt scene's strips follow
        // it.
        QCOMPARE(Designer().Scene()->Strip(0)->Width(), Doc().Page.PrintableWidth());
        Find<QDoubleSpinBox>("edtMarginLeft")->setValue(25);
        QCOMPARE(Doc().Page.LeftMargin, 25.0);
    }

    void bandsGoWhereTheyPrintAndDeleteWithTheirItems() {
        // Bands are inserted where they print: a group header goes directly before the detail
        // band, takes its data set and becomes current. A page header goes to index 1.
        Designer().AddBand(TType::GroupHeader);
        const QStringList types = BandTypes(Doc());
        QCOMPARE(types.indexOf(QStringLiteral("分组头")) + 1, types.indexOf(QStringLiteral("明细数据")));
        const int group = BandOf(Doc(), TType::GroupHeader);
        QCOMPARE(Doc().Bands.at(group).DataSet, QStringLiteral("d0"));
        QCOMPARE(Designer().CurrentBand(), group);
        Designer().AddBand(TType::PageHeader);
        QCOMPARE(BandTypes(Doc()).indexOf(QStringLiteral("页眉")), 1);

        // Selected items go first; with nothing selected, the current band goes with its items.
        const int detail = Detail();
        Designer().SelectItems({{detail, 0}, {detail, 2}});
        // With items selected, Delete removes only those items.
        Action("actDelete")->trigger();
        QCOMPARE(Doc().Bands.at(detail).Items.size(),
                 FStart.Bands.at(BandOf(FStart, TType::Detail)).Items.size() - 2);
        Designer().SetCurrentBand(detail);
        // With a current band set, Delete removes the whole band and its items.
        Action("actDelete")->trigger();
        QCOMPARE(BandOf(Doc(), TType::Detail), -1);
        // Undoing every step, from the band additions through the two deletions, must return the
        // exact starting document.
        while (Designer().UndoStack()->canUndo())
            Designer().UndoStack()->undo();
        QCOMPARE(Doc(), FStart);
    }

    void insertsItemsIntoTheCurrentBand() {
        const int summary = Summary();
        Designer().SetCurrentBand(summary);
        Action("actLine")->trigger();
        const TReportItem line = Doc().Bands.at(summary).Items.last();
        QCOMPARE(line.Kind, TReportItem::TKind::Line);
        // A line is inserted with zero height.
        QCOMPARE(line.Rect.height(), 0.0);

        // The folder and both files are removed when it goes out of scope.
        QTemporaryDir folder;
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString png = folder.filePath(QStringLiteral("logo.png"));
        QVERIFY(image.save(png));
        const QString junk = folder.filePath(QStringLiteral("junk.png"));
        QFile file(junk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();

        const int before = int(Doc().Bands.at(summary).Items.size());
        // Scripted file answers are consumed one per picture prompt, in order.
        FPrompts.FileAnswers << junk;
        Action("actPicture")->trigger();
        // A file that does not decode as an image adds nothing and shows a message.
        QCOMPARE(Doc().Bands.at(summary).Items.size(), before);
        QVERIFY(FPrompts.LastText().contains(QStringLiteral("不是可以识别的图片")));
        // An empty answer stands for a cancelled dialog and also adds nothing.
        FPrompts.FileAnswers << QString(); // cancelled
        Action("actPicture")->trigger();
        QCOMPARE(Doc().Bands.at(summary).Items.size(), before);
        FPrompts.FileAnswers << png;
        Action("actPicture")->trigger();
        const TReportItem picture = Doc().Bands.at(summary).Items.last();
        QCOMPARE(picture.Kind, TReportItem::TKind::Picture);
        // The picture item stores the image bytes themselves, which decode back to the 8 by 4
        // image.
        QCOMPARE(QImage::fromData(picture.Picture).size(), QSize(8, 4));
    }

    // A barcode is inserted like any item; its panel offers the symbology, the data expression and
    // whether the text prints under it, each one step of the history. On the surface a field's
    // barcode shows a sample symbol, and the preview encodes each record's value.
    void barcodeIsInsertedAndEdited() {
        const int detail = Detail();
        Designer().SetCurrentBand(detail);
        Action("actBarcode")->trigger();
        // The new barcode is appended last in the current band and becomes the only selection.
        const TReportItemRef ref{detail, int(Doc().Bands.at(detail).Items.size()) - 1};
        QCOMPARE(Doc().Bands.at(detail).Items.last().Kind, TReportItem::TKind::Barcode);
        QCOMPARE(Designer().SelectedItems(), QList<TReportItemRef>{ref});
        QCOMPARE(Designer().Panel()->CurrentPage(), TReportPropertyPanel::TPage::Item);
        auto* type = Find<QComboBox>("cbBarcodeType");
        QVERIFY(type->isVisibleTo(Designer().Panel()));
        // The barcode page shows the symbology combo and hides horizontal alignment.
        QVERIFY(!Find<QComboBox>("cbHAlign")->isVisibleTo(Designer().Panel()));

        const int qr = type->findText(QStringLiteral("QR 码"));
        QVERIFY(qr >= 0);
        type->setCurrentIndex(qr);
        // setCurrentIndex does not emit activated, and the panel acts on activated, so the signal
        // is emitted by hand.
        emit type->activated(qr);
        Find<QCheckBox>("chkShowText")->setChecked(false);
        auto* text = Find<QLineEdit>("edtText");
        text->setText(QStringLiteral("[d0.Name]"));
        emit text->editingFinished();
        const TReportItem& code = Doc().Bands.at(detail).Items.last();
        QCOMPARE(code.BarcodeType, TReportItem::TBarcodeType::QrCode);
        QVERIFY(!code.ShowText);
        QCOMPARE(code.Text, QStringLiteral("[d0.Name]"));
        // Four undo steps: the insert, the symbology, the show-text box and the text.
        QCOMPARE(Designer().UndoStack()->count(), 4);

        // Drawn on the surface as a symbol (dark modules), not as the red box of data it cannot hold.
        const QRectF area = Designer().Scene()->DesignItem(ref)->sceneBoundingRect();
        // Renders the item's scene area at ten pixels per unit, with the selection cleared so no
        // selection marks are drawn. It then counts near-black pixels as symbol modules and strong
        // red pixels as an error box.
        QImage surface(int(area.width() * 10), int(area.height() * 10), QImage::Format_RGB32);
        surface.fill(Qt::white);
        QPainter painter(&surface);
        Designer().Scene()->clearSelection();
        Designer().Scene()->render(&painter, QRectF(surface.rect()), area);
        painter.end();
        int dark = 0;
        int red = 0;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x) {
                const QColor pixel = surface.pixelColor(x, y);
                dark += qGray(pixel.rgb()) < 60;
                red += pixel.red() > 150 && pixel.green() < 100;
            }
        QVERIFY(dark > 50);
        QCOMPARE(red, 0);

        // OnRender turns the designer's current document into pages with d0 bound; RunPreview
        // receives those pages instead of a preview window.
        Designer().OnRender = [this](const TReportDocument& document) {
            TReportRenderer renderer(document);
            renderer.SetDataSet(QStringLiteral("d0"), FWages.get());
            return renderer.Render();
        };
        QStringList encoded;
        Designer().RunPreview = [&](const QList<TReportPage>& pages) {
            for (const TReportPage& page : pages)
                for (const TReportPrimitive& p : page.Primitives)
                    if (p.Kind == TReportPrimitive::TKind::Barcode && p.Barcode.IsValid())
                        encoded << p.Barcode.Data();
        };
        Action("actPreview")->trigger();
        // One code per record in record order, each encoding that record's Name.
        QCOMPARE(encoded, (QStringList{QStringLiteral("员工1"), QStringLiteral("员工2")}));
    }

    void previewShowsTheLayoutBeingDesigned() {
        Designer().OnRender = [this](const TReportDocument& document) {
            TReportRenderer renderer(document);
            renderer.SetDataSet(QStringLiteral("d0"), FWages.get());
            return renderer.Render();
        };
        QStringList texts;
        Designer().RunPreview = [&](const QList<TReportPage>& pages) {
            for (const TReportPage& page : pages)
                texts << page.Texts();
        };
        const int detail = Detail();
        Designer().SelectItems({{detail, 0}});
        // The edit goes into the document the preview renders, so the expanded texts prove the
        // preview uses the current layout, not FStart.
        Designer().ChangeItems(QStringLiteral("内容"),
                               [](TReportItem& item) { item.Text = QStringLiteral("<[d0.Name]>"); });
        Action("actPreview")->trigger();
        QVERIFY(texts.contains(QStringLiteral("<员工1>")));
        QVERIFY(texts.contains(QStringLiteral("<员工2>")));
    }

    void closingAsksAboutUnsavedChanges_data() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveWorks");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("saves");
        // An answer of -1 queues no button, since an unmodified designer must close without
        // asking.
        QTest::newRow("unchanged") << false << -1 << true << true << 0;
        QTest::newRow("save") << true << int(TPromptButton::Yes) << true << true << 1;
        QTest::newRow("save fails") << true << int(TPromptButton::Yes) << false << false << 1;
        QTest::newRow("discard") << true << int(TPromptButton::No) << true << true << 0;
        QTest::newRow("cancel") << true << int(TPromptButton::Cancel) << true << false << 0;
    }
    void closingAsksAboutUnsavedChanges() {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, saveWorks);
        QFETCH(bool, closes);
        QFETCH(int, saves);
        int saved = 0;
        // Counts only plain saves; the return value decides whether the save succeeded.
        Designer().OnSave = [&](const TReportDocument&, bool saveAs) {
            if (!saveAs)
                ++saved;
            return saveWorks;
        };
        if (modified)
            Designer().AddBand(TType::PageHeader);
        if (answer >= 0)
            FPrompts.ButtonAnswers << TPromptButton(answer);
        Designer().close();
        // The window stays visible exactly when closing was refused: on cancel or when the chosen
        // save failed.
        QCOMPARE(Designer().isVisible(), !closes);
        QCOMPARE(saved, saves);
        QCOMPARE(FPrompts.Messages.size(), modified ? 1 : 0);
        if (modified) {
            QCOMPARE(FPrompts.Messages.first().Text, QStringLiteral("报表样式已经修改,是否保存?"));
            QCOMPARE(FPrompts.Messages.first().Buttons.size(), 3);
        }
        // The modified flag clears only after a save that succeeded; in the failed-save row the
        // one save returns false, so the window stays open and modified.
        QCOMPARE(Designer().IsModified(), modified && !(saves == 1 && saveWorks));
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
