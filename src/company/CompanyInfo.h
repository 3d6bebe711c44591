#pragma once
#include "ui/aDlg.h"
#include <functional>

class TCompany;
class TzqEdit;
class TzqMemo;

// The company dialog "公司信息": the company's name, person in charge, telephone, fax, address,
// postcode and profile.
class TCompanyInfoFrm : public TADlgFrm {
    Q_OBJECT
public:
    // Shows the dialog modally and answers whether it was closed with OK; tests fill it in instead.
    using TRunner = std::function<bool(TCompanyInfoFrm&)>;

    explicit TCompanyInfoFrm(QWidget* parent = nullptr);

    void ShowCompany(const TCompany& company);
    void ReadCompany(TCompany& company) const;
    // Shows the company until it is saved or the dialog is cancelled. A save that fails is
    // explained, the company is read again so it keeps no unsaved values, and the dialog comes
    // back with what was typed. True when saved; with readOnly OK stays disabled.
    bool Edit(TCompany& company, bool readOnly);

    TRunner RunModal;

    TzqEdit* CompanyEdit() const { return FCompany; }
    TzqEdit* ManagerEdit() const { return FManager; }
    TzqEdit* TelEdit() const { return FTel; }
    TzqEdit* FaxEdit() const { return FFax; }
    TzqEdit* AddressEdit() const { return FAddress; }
    TzqEdit* ZipEdit() const { return FZip; }
    TzqMemo* ProfileMemo() const { return FProfile; }

private:
    TzqEdit* FCompany;
    TzqEdit* FManager;
    TzqEdit* FTel;
    TzqEdit* FFax;
    TzqEdit* FAddress;
    TzqEdit* FZip;
    TzqMemo* FProfile;
};

// The company dialog on the program-wide company record; true when it was saved.
bool EditCompanyDialog(bool readOnly, QWidget* parent = nullptr, const TCompanyInfoFrm::TRunner& runner = {});
// The command "公司信息": requires right 10000, then the dialog with OK enabled.
void EditCompany(QWidget* parent = nullptr, const TCompanyInfoFrm::TRunner& runner = {});
// After the first login: an operator who holds right 10000 is offered the dialog while the company
// name is not filled in.
void OfferCompanyAfterLogin(bool holdsCompanyRight, QWidget* parent = nullptr,
                            const TCompanyInfoFrm::TRunner& runner = {});
