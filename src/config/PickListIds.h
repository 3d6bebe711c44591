#pragma once

// The pick lists the entry forms offer, by position in the pick-list store (TPickListSet). The
// positions are the lists' identity in every database, so they never change.
namespace PickListIds {
constexpr int Folk = 0;          // 民族
constexpr int Diploma = 1;       // 学历
constexpr int Duty = 2;          // the duty label (岗位)
constexpr int JobTitle = 3;      // 职称
constexpr int Marriage = 4;      // 婚姻
constexpr int ComeFrom = 5;      // 来源
constexpr int Party = 6;         // the party label (政貌)
constexpr int Degree = 7;        // 学位
constexpr int EmployType = 8;    // the employment-type label (用工形式)
constexpr int Approver = 9;      // 批准人
constexpr int TransferReason = 10; // 调职原因
constexpr int DepartureType = 13;  // 离职类型
constexpr int LeaveType = 15;    // 休假类型
constexpr int Gangci = 25;       // 岗次
constexpr int GangciStandard = 26; // 岗次标准
constexpr int Skill = 27;        // 技能
constexpr int SkillStandard = 28; // 技能标准
} // namespace PickListIds
