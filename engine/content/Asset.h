#pragma once

#include <memory>
#include <string>

namespace engine {

// Something loaded from the resource folder by path: a template, a text, a sprite, a clip,
// a settings record. The resource folder's cache and every user share it.
// A type that the game can do without (a picture, a sound) declares
// `static constexpr bool kContentMayLackIt = true;`: a content field naming one that does not
// exist is then a warning and stays empty, instead of failing the whole file.
class Asset {
public:
    virtual ~Asset() = default;
    // The resource path it was loaded from, without extension ("Csv/CharacterSkin").
    const std::string& ResourcePath() const { return m_resourcePath; }
    void SetResourcePath(std::string path) { m_resourcePath = std::move(path); }

private:
    std::string m_resourcePath;
};

template <typename T>
using AssetRef = std::shared_ptr<T>;

// A text resource (CSV and other plain text).
class TextAsset : public Asset {
public:
    explicit TextAsset(std::string text) : m_text(std::move(text)) {}
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

}  // namespace engine
