#pragma once
// The game's files go through the engine's file layer (engine/FileUtil.h), so the log and the
// services below this library keep their files the same way.
#include "engine/FileUtil.h"

namespace Mivaro {
using Engine::FileError;
using Engine::FileOp;
using Engine::FileUtil;
}  // namespace Mivaro
