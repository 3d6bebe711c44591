/*
 * One notifier for the whole program, created on its first use.
 */
#include "config/OptionsNotifier.h"

TOptionsNotifier& OptionsNotifier() {
    static TOptionsNotifier notifier;
    return notifier;
}
