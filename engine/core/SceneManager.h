#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace vb {

enum class LoadSceneMode { Single, Additive };

// A scene load or unload that runs over frames. progress goes 0 -> 0.9 while loading, 1 when done.
class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    // Called once when done (at once when already done).
    void OnCompleted(std::function<void()> callback);

private:
    friend class SceneManager;
    void Finish();
    float _progress = 0;
    bool _done = false;
    std::vector<std::function<void()>> _callbacks;
};

// Loads and unloads scenes from data/scenes/<name>.json, additively by default. The build list
// data/scenes/build.json names the scenes that can be loaded and gives their build indices.
class SceneManager {
public:
    // Reads <data>/scenes/build.json; forgets every loaded scene's file.
    static void SetDataRoot(const std::string& dataDir);

    static bool CanLoad(const std::string& name);
    static int sceneCountInBuildSettings();
    static std::string GetSceneNameByBuildIndex(int index);
    static int GetBuildIndexByName(const std::string& name);

    // Queued; runs over the next frames. Nothing (and an error) when the scene cannot be loaded.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Additive);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Additive);
    // Loads at once; nothing when it cannot be loaded.
    static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Additive);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    // An empty loaded scene made in code.
    static Scene* CreateScene(const std::string& name);

    // Loaded scenes in load order (the keep-across-unloads scene is not among them).
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(const std::string& name);
    static std::vector<Scene*> loadedScenes();
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static void MoveGameObjectToScene(GameObject* object, Scene* scene);
    // Where objects kept across scene unloads live.
    static Scene* dontDestroyOnLoadScene();

    static int AddSceneLoadedListener(std::function<void(Scene*)> listener);
    static int AddSceneUnloadedListener(std::function<void(const std::string&)> listener);
    static void RemoveListener(int id);

    // Engine loop: advances queued operations by one step.
    static void Tick();
    // Engine reset: destroys every scene.
    static void Reset();

private:
    struct Impl;
};

}  // namespace vb
