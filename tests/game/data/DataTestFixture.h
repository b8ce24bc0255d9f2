/*
 * Gives the data tests a temporary assets folder and an engine that is built on first use. A test
 * writes its files first and then calls Engine(), which fixes the options. Loaded master data is
 * static, so it is cleared on both sides of a test to keep records from leaking into the next.
 */
#pragma once

#include "engine/engine/Engine.h"
#include "game/data/MasterDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// An engine over a temporary assets folder (its own Csv resources) with an in-memory store.
class DataTest : public ::testing::Test {
protected:
    DataTest() {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
        char pattern[] = "/tmp/roadwheel-data-XXXXXX";
        m_root = mkdtemp(pattern);
        std::filesystem::create_directories(m_root / "Resources" / "Csv");
        std::ofstream(m_root / "ProjectSettings.json") << R"({"scenes": []})";
        game::MasterDataManager::Clear();
    }
    ~DataTest() override {
        game::MasterDataManager::Clear();
        // The engine is destroyed before the folder it works on is deleted.
        m_engine.reset();
        std::filesystem::remove_all(m_root);
    }

    void WriteCsv(const std::string& name, const std::string& text) {
        std::ofstream(m_root / "Resources" / "Csv" / (name + ".csv"), std::ios::binary) << text;
    }

    engine::Engine& Engine() {
        if (!m_engine) {
            engine::EngineOptions options;
            options.assetsRoot = m_root;
            options.dataDir = m_dataDir;
            m_engine = std::make_unique<engine::Engine>(std::move(options));
        }
        return *m_engine;
    }
    engine::PreferenceStore& Store() { return Engine().Preferences(); }

    std::filesystem::path m_root;
    std::filesystem::path m_dataDir;  // set before Engine() to give the engine a data folder
    std::unique_ptr<engine::Engine> m_engine;
};
