/*
 * Builds and runs the company dialog. The constructor lays out one edit per company text, with
 * length limits taken from TCompany, and sets the tab order. Edit fills the fields with
 * ShowCompany and runs RunModal. On OK it copies the fields into a copy of the record with
 * ReadCompany and saves that copy. The free functions work on the program-wide record: EditCompany
 * checks the company right first, and OfferCompanyAfterLogin opens the dialog only while the name
 * is not filled in.
 */
#include "company/CompanyInfo.h"
#include "data/Errors.h"
#include "data/Prompts.h"
#include "company/Company.h"
#include "operators/CurrentOperator.h"
#include "operators/RightCatalog.h"
#include "ui/zqEdit.h"
#include "ui/zqMemo.h"
#include <QFormLayout>
#include <QPushButton>

namespace {

TzqEdit* NewEdit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new TzqEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // The limits come from TCompany's size constants, so typing stops at the column widths.
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

TCompanyInfoFrm::TCompanyInfoFrm(QWidget* parent) : TADlgFrm(parent) {
    setObjectName(QStringLiteral("CompanyInfoFrm"));
    setWindowTitle(QStringLiteral("公司信息"));
    resize(480, 400);
    // The default runner shows the dialog modally, and EditCompanyDialog replaces it when it is
    // given a runner.
    RunModal = [](TCompanyInfoFrm& dialog) { return dialog.exec() == QDialog::Accepted; };

    FCompany = NewEdit(Body(), "EdtCompany1", TCompany::CompanyNameSize);
    FManager = NewEdit(Body(), "EdtLawMan1", TCompany::ManagerSize);
    FTel = NewEdit(Body(), "EdtTel1", TCompany::TelSize);
    FFax = NewEdit(Body(), "EdtFax1", TCompany::FaxSize);
    FAddress = NewEdit(Body(), "EdtAddress1", TCompany::AddressSize);
    FZip = NewEdit(Body(), "edtZip1", TCompany::ZipSize);
    // About fourteen digit widths, enough for a postcode, while the other rows keep growing with
    // the form.
    FZip->setMaximumWidth(FZip->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14);
    FProfile = new TzqMemo(Body());
    FProfile->setObjectName(QStringLiteral("MemIntrol1"));
    FProfile->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves to the next control instead of inserting a tab into the profile.
    FProfile->setTabChangesFocus(true);

    auto* form = new QFormLayout(Body());
    form->setContentsMargins(0, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("企业名称"), FCompany);
    form->addRow(QStringLiteral("负责人"), FManager);
    form->addRow(QStringLiteral("联系电话"), FTel);
    form->addRow(QStringLiteral("传真号码"), FFax);
    form->addRow(QStringLiteral("地址"), FAddress);
    form->addRow(QStringLiteral("邮编"), FZip);
    form->addRow(QStringLiteral("公司简介"), FProfile);

    QWidget* order[] = {FCompany, FManager, FTel,       FFax,           FAddress,
                        FZip,     FProfile, OkButton(), CancelButton(), HelpButton()};
    // Each control is chained after the previous one, from the name edit through to the Help
    // button.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TCompanyInfoFrm::ShowCompany(const TCompany& company) {
    FCompany->setText(company.CompanyName);
    FManager->setText(company.Manager);
    FTel->setText(company.Tel);
    FFax->setText(company.Fax);
    FAddress->setText(company.Address);
    FZip->setText(company.Zip);
    FProfile->setPlainText(company.Profile);
}

void TCompanyInfoFrm::ReadCompany(TCompany& company) const {
    company.CompanyName = FCompany->text();
    company.Manager = FManager->text();
    company.Tel = FTel->text();
    company.Fax = FFax->text();
    company.Address = FAddress->text();
    company.Zip = FZip->text();
    company.Profile = FProfile->toPlainText();
}

bool TCompanyInfoFrm::Edit(TCompany& company, bool readOnly) {
    OkButton()->setEnabled(!readOnly);
    ShowCompany(company);
    FCompany->setFocus();
    // Each pass shows the dialog, and a cancel ends the loop with false.
    while (RunModal(*this)) {
        // The typed values go to a copy first, so the record never holds what was not stored.
        TCompany edited = company;
        ReadCompany(edited);
        // Only EAppError is handled here; any other exception leaves Edit with the record not yet
        // assigned the edited copy.
        try {
            if (edited.SaveCompany()) {
                company = edited;
                return true;
            }
            ShowInfo(QStringLiteral("对不起, 公司信息没有保存成功, 请再试一次."));
        } catch (const EAppError& e) {
            ShowInfo(e.Message());
        }
        // The fields are not refilled from the reread record, so the next pass still shows the
        // typed values.
        company.LoadCompany();
    }
    return false;
}

bool EditCompanyDialog(bool readOnly, QWidget* parent, const TCompanyInfoFrm::TRunner& runner) {
    TCompanyInfoFrm dialog(parent);
    // An empty runner keeps the default modal run.
    if (runner)
        dialog.RunModal = runner;
    return dialog.Edit(Company(), readOnly);
}

void EditCompany(QWidget* parent, const TCompanyInfoFrm::TRunner& runner) {
    // The right is checked before any dialog is built.
    CurrentOperator().RequireRight(Rights::CompanyInfo);
    EditCompanyDialog(false, parent, runner);
}

void OfferCompanyAfterLogin(bool holdsCompanyRight, QWidget* parent, const TCompanyInfoFrm::TRunner& runner) {
    // Both conditions must hold, so an operator without the right never sees the dialog here.
    if (holdsCompanyRight && !Company().IsFilled())
        EditCompanyDialog(false, parent, runner);
}
