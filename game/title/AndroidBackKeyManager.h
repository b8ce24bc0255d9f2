#pragma once

#include "game/framework/SingletonComponent.h"

namespace game {

// Opens the quit dialog when the back key goes down (Escape on the desktop), once: until that
// dialog's close action runs, further presses open nothing. A quit dialog removed without its
// close handling (a scene load) leaves this watcher closed for the rest of its life.
class AndroidBackKeyManager : public SingletonComponent<AndroidBackKeyManager> {
public:
    void OnFrame() override;
    bool IsDialogOpen() const { return _isDialogOpen; }

private:
    bool _isDialogOpen = false;
};

}  // namespace game
