/*
 * Holds the fixed list of rights the operator editor offers, and converts between lists of granted
 * numbers and the comma-delimited rights text. Grants is the single test the other methods build
 * on: RightsText writes a text from numbers, SameRights compares two texts right by right, and
 * MergedRightsText rebuilds a text by applying one window's changes over what is stored. Only
 * numbers in Items take part in the last three, so anything else in a text is ignored by a
 * comparison and dropped by a rewrite.
 */
#include "operators/RightCatalog.h"
#include <algorithm>

const QList<RRightItem>& TRightCatalog::Items() {
    // Built once on the first call and returned by reference; the order here is the order
    // RightsText writes and the editor shows.
    static const QList<RRightItem> items = {
        {Rights::EmployeeEdit, QStringLiteral("职员记录增加,修改权限")},
        {Rights::EmployeeDelete, QStringLiteral("职员删除权限")},
        {Rights::Departments, QStringLiteral("部门设置")},
        {Rights::TransferEdit, QStringLiteral("调职增加,修改权限")},
        {Rights::TransferDelete, QStringLiteral("调职删除")},
        {Rights::DepartureEdit, QStringLiteral("离职增加,修改权限")},
        {Rights::DepartureDelete, QStringLiteral("离职记录删除")},
        {Rights::OnboardingDelete, QStringLiteral("入职信息删除")},
        {Rights::CertificateEdit, QStringLiteral("证照增加,修改权限")},
        {Rights::CertificateDelete, QStringLiteral("证照删除")},
        {Rights::RewardPenaltyEdit, QStringLiteral("奖惩增加, 修改权限")},
        {Rights::RewardPenaltyDelete, QStringLiteral("奖惩删除")},
        {Rights::LeaveEdit, QStringLiteral("休假增加,修改权限")},
        {Rights::LeaveDelete, QStringLiteral("休假删除")},
        {Rights::ContractEdit, QStringLiteral("合同增加,修改权限")},
        {Rights::ContractDelete, QStringLiteral("合同删除")},
        {Rights::TrainingProviderEdit, QStringLiteral("培训机构增加,修改权限")},
        {Rights::TrainingProviderDelete, QStringLiteral("培训机构删除")},
        {Rights::TrainingCourseEdit, QStringLiteral("培训课程增加,修改权限")},
        {Rights::TrainingCourseDelete, QStringLiteral("培训课程删除")},
        {Rights::TrainingRecordEdit, QStringLiteral("培训记录增加,修改权限")},
        {Rights::TrainingRecordDelete, QStringLiteral("培训记录删除")},
        {Rights::RecruitmentEdit, QStringLiteral("招聘项目增加,修改权限")},
        {Rights::RecruitmentDelete, QStringLiteral("招聘项目删除")},
        {Rights::ApplicantEdit, QStringLiteral("应聘增加,修改权限")},
        {Rights::ApplicantDelete, QStringLiteral("应聘删除")},
        {Rights::ProbationEdit, QStringLiteral("试用信息增加修改")},
        {Rights::ProbationDelete, QStringLiteral("试用信息删除")},
        {Rights::AppraisalEdit, QStringLiteral("考核增加,修改权限")},
        {Rights::AppraisalDelete, QStringLiteral("考核删除")},
        {Rights::AccountSets, QStringLiteral("工资账套设置")},
        {Rights::EmployeeAccountSets, QStringLiteral("职员工资账套设置")},
        {Rights::WageSheetRights, QStringLiteral("工资表权限设置")},
        {Rights::WageSheetView, QStringLiteral("工资表查看")},
        {Rights::WageAnalysisView, QStringLiteral("工资分析表查看")},
        {Rights::WageSheetEdit, QStringLiteral("工资表新建,编辑,锁定权限")},
        {Rights::WageSheetDelete, QStringLiteral("工资表删除")},
        {Rights::WageSheetAudit, QStringLiteral("工资表审核(在部门权限范围内)")},
        {Rights::ClearData, QStringLiteral("清除数据")},
        {Rights::Options, QStringLiteral("选项设置")},
        {Rights::AdvancedOperatorRights, QStringLiteral("操作员高级权限设置")},
        // The welfare commands check these too; without them here nobody but sa could be given them.
        {Rights::BenefitItems, QStringLiteral("福利项目设置")},
        {Rights::BenefitSheetEdit, QStringLiteral("福利发放单编辑")},
        {Rights::BenefitSheetView, QStringLiteral("福利发放单查看")},
        {Rights::BenefitSheetDeleteAudit, QStringLiteral("福利发放单删除,审核")},
        {Rights::CompanyInfo, QStringLiteral("公司信息设置")},
        {Rights::Operators, QStringLiteral("操作员及权限管理")},
        {Rights::Print, QStringLiteral("打印")},
        {Rights::PrintDesign, QStringLiteral("打印设计")},
        {Rights::Export, QStringLiteral("数据导出")},
        {Rights::ColumnChoice, QStringLiteral("列选择")},
        {Rights::ColumnLayoutSave, QStringLiteral("列样式保存")},
        {Rights::BackupSettings, QStringLiteral("备份设置")},
        {Rights::ToolsMenuSettings, QStringLiteral("工具菜单设置")},
    };
    return items;
}

bool TRightCatalog::Grants(const QString& rightsText, int id) {
    // A plain substring test on the number wrapped in commas: for id 4 in ",44,,45," it looks for
    // ",4," and finds nothing, while an empty text grants nothing.
    return rightsText.contains(QStringLiteral(",%1,").arg(id));
}

QString TRightCatalog::RightsText(const QList<int>& granted) {
    QString text;
    // Walking the catalogue rather than granted fixes the order, and a number given twice is
    // written only once.
    for (const RRightItem& item : Items())
        if (granted.contains(item.Id))
            text += QStringLiteral(",%1,").arg(item.Id);
    return text;
}

bool TRightCatalog::SameRights(const QString& a, const QString& b) {
    // Spelling differences vanish: ",45,,44," and ",44,,45," compare equal, and numbers outside
    // the catalogue are not looked at.
    return std::all_of(Items().begin(), Items().end(),
                       [&](const RRightItem& item) { return Grants(a, item.Id) == Grants(b, item.Id); });
}

QString TRightCatalog::MergedRightsText(const QString& stored, const QString& loaded, const QString& edited) {
    QList<int> granted;
    for (const RRightItem& item : Items()) {
        // Worked case: stored ",44,,51,", loaded ",44,", edited ",45,". Rights 44 and 45 differ
        // between loaded and edited, so edited decides them (44 off, 45 on); 51 is unchanged in
        // this window, so stored keeps it; the result is ",45,,51,".
        const bool changed = Grants(loaded, item.Id) != Grants(edited, item.Id);
        if (Grants(changed ? edited : stored, item.Id))
            granted << item.Id;
    }
    return RightsText(granted);
}
