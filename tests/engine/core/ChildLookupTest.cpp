/*
 * Checks that a ChildLookup, which remembers the Part it found below a root, does not hand back a
 * stale answer. A case builds a small tree, asks once so that there is something to remember,
 * changes the tree and asks the same lookup again. Without that first request the second would be
 * a plain first search and would show nothing about remembering.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/ChildLookup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

namespace vb::test {
namespace {

class Part : public Component {};

// A root with two branches, each two deep; parts sit on the second branch's leaf.
struct Tree {
    // Members are initialised in declaration order, so each parent exists before its children are
    // attached, and a comes before b under root.
    GameObject* root = GameObject::Create("root");
    GameObject* a = Child(root, "a");
    GameObject* a1 = Child(a, "a1");
    GameObject* b = Child(root, "b");
    GameObject* b1 = Child(b, "b1");
    static GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        return go;
    }
};

class ChildLookupTest : public EngineFixture {};

// After each change the remembered answer is the one a fresh walk gives, including inactive objects
// or not.
TEST_F(ChildLookupTest, EveryChangeThatMovesTheAnswerIsSeen) {
    struct Case {
        std::string name;
        bool includeInactive;
        std::function<void(Tree&)> change;
    };
    const Case cases[] = {
        {"a part added before the found one", true, [](Tree& t) { t.a1->AddComponent<Part>(); }},
        {"the found part destroyed", true,
         [](Tree& t) { DestroyImmediate(t.b1->GetComponent<Part>()); }},
        {"the found part's object moved out", true,
         [](Tree& t) { t.b1->transform()->SetParent(nullptr); }},
        {"another object with a part moved in first", true,
         [](Tree& t) {
             // Branch a is walked before b, so this part is met before the one on b1.
             GameObject* other = GameObject::Create("other");
             other->AddComponent<Part>();
             other->transform()->SetParent(t.a->transform());
         }},
        {"branches swapped", true,
         [](Tree& t) {
             // With parts on both leaves a1's would come first; moving b to index 0 puts b1's part
             // in front of it.
             t.a1->AddComponent<Part>();
             t.b->transform()->SetSiblingIndex(0);
         }},
        {"the found part's branch switched off", false, [](Tree& t) { t.b->SetActive(false); }},
        {"a switched-off branch switched on", false,
         [](Tree& t) {
             // Once a is active again, the first active part is a1's and no longer b1's.
             t.a1->AddComponent<Part>();
             t.a->SetActive(false);
             ChildLookup<Part> warm;
             warm.Get(t.root, false);
             t.a->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        tree.b1->AddComponent<Part>();
        ChildLookup<Part> lookup;
        ASSERT_EQ(lookup.Get(tree.root, c.includeInactive), tree.b1->GetComponent<Part>());
        c.change(tree);
        // The expected part comes from a fresh walk, which gives null where the only part was
        // destroyed, moved out or switched off.
        EXPECT_EQ(lookup.Get(tree.root, c.includeInactive), tree.root->GetComponentInChildren<Part>(c.includeInactive));
        DestroyImmediate(tree.root);
    }
}

// Nothing found is remembered too, until a part appears.
TEST_F(ChildLookupTest, NoneFoundUntilAPartIsAdded) {
    Tree tree;
    ChildLookup<Part> lookup;
    EXPECT_EQ(lookup.Get(tree.root, true), nullptr);
    EXPECT_EQ(lookup.Get(tree.root, true), nullptr);
    Part* part = tree.a1->AddComponent<Part>();
    EXPECT_EQ(lookup.Get(tree.root, true), part);
    EXPECT_EQ(lookup.Get(tree.a, true), part) << "another root is looked up anew";
    // Branch b holds no part, so the one just found under a must not be returned for it.
    EXPECT_EQ(lookup.Get(tree.b, true), nullptr);
}

}  // namespace
}  // namespace vb::test
