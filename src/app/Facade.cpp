#include "app/Facade.h"
#include "settings/Options.h"

Tmall::Tmall(QObject* parent) : QObject(parent) {}

// The hooks below grow as their modules land: company information adds the use counter and the
// post-login offer, backup the automatic backup.
void Tmall::AfterLogin() {}

void Tmall::CountUse() {}

void Tmall::ShowFeedback(bool) {}

void Tmall::WriteExitOptions() { SaveExitOptions(); }

void Tmall::AutoBackup() {}
