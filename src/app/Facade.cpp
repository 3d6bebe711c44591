#include "app/Facade.h"

Tmall::Tmall(QObject* parent) : QObject(parent) {}

// The hooks below grow as their modules land: company information adds the use counter and the
// post-login offer, the options store the exit options, backup the automatic backup.
void Tmall::AfterLogin() {}

void Tmall::CountUse() {}

void Tmall::ShowFeedback(bool) {}

void Tmall::WriteExitOptions() {}

void Tmall::AutoBackup() {}
