/*
 * Turns engine callbacks into ordered text, so a test can compare what happened with a list of
 * expected strings. Each recorder appends "id:event" to a journal shared by reference with the
 * test and other writers. Callbacks that have a hook run it after adding their entry, so whatever
 * the hook journals comes after it.
 */
#pragma once
// A component that writes every callback it receives into a shared journal.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace testing_support {

struct Journal {
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
    // Lines that start with the given prefix, in order.
    std::vector<std::string> with(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

class Recorder : public engine::Component {
public:
    Recorder(Journal& j, std::string id) : m_j(j), m_id(std::move(id)) {}
    std::function<void()> onUpdate, onStep, onStartFn;
    std::function<void(engine::SceneObject&)> onTrigger;
    bool stepping = true;
    bool updating = true;

protected:
    void onCreate() override { m_j.add(m_id + ":create"); }
    void onStart() override { m_j.add(m_id + ":start"); if (onStartFn) onStartFn(); }
    void update() override {
        // The base version runs in place of the entry and the hook, so a cleared flag leaves no
        // trace in the journal.
        if (!updating) return Component::update();
        m_j.add(m_id + ":update");
        if (onUpdate) onUpdate();
    }
    void physicsStep() override {
        if (!stepping) return Component::physicsStep();
        m_j.add(m_id + ":step");
        if (onStep) onStep();
    }
    void onTriggerEnter(engine::SceneObject& o) override {
        m_j.add(m_id + ":trigger:" + o.name());
        if (onTrigger) onTrigger(o);
    }
    void onActivate() override { m_j.add(m_id + ":activate"); }
    void onDeactivate() override { m_j.add(m_id + ":deactivate"); }
    void onResume() override { m_j.add(m_id + ":resume"); }
    bool onMessage(std::string_view name) override {
        m_j.add(m_id + ":message:" + std::string(name));
        return true;
    }

private:
    // Held by reference, so the journal must outlive the recorder: declare it before the World
    // that owns the component.
    Journal& m_j;
    std::string m_id;
};

} // namespace testing_support
