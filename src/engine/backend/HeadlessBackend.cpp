#include "engine/backend/HeadlessBackend.h"

namespace Engine {

HeadlessBackend::HeadlessBackend(float frameTime, Vector2 windowSize) : _step(frameTime), _size(windowSize) {}

bool HeadlessBackend::PollEvents(std::vector<InputEvent>& out) {
    TakeInjected(out);
    while (!_pending.empty()) {
        out.push_back(std::move(_pending.front()));
        _pending.pop_front();
    }
    return !_quit;
}

float HeadlessBackend::FrameTime(float) {
    _clock += _step;
    return _step;
}

TextureInfo HeadlessBackend::CreateTexture(int width, int height, const uint8_t*) {
    TextureId id = _nextTexture++;
    _textures[id] = {float(width), float(height)};
    return {id, width, height};
}

TextureInfo HeadlessBackend::LoadImage(const std::vector<uint8_t>& fileBytes) {
    // Reads the PNG header for the size; the pixels are not needed without a screen.
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (fileBytes.size() < 24 || !std::equal(sig, sig + 8, fileBytes.begin())) return {};
    auto be32 = [&](size_t o) {
        return int(fileBytes[o] << 24 | fileBytes[o + 1] << 16 | fileBytes[o + 2] << 8 | fileBytes[o + 3]);
    };
    return CreateTexture(be32(16), be32(20), nullptr);
}

}  // namespace Engine
