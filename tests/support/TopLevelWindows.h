#pragma once

// Takes down every window a test left open: all are hidden while whole, so no focus moves into a
// window being deleted, then the ownerless ones are deleted (each takes the windows it owns along).
void DeleteTopLevelWindows();
