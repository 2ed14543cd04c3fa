#pragma once

#include "testing/KSTestRecipe.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

// A test-recipe class as the shell finds it by its name at run time: the name
// ("KSRebootRecipe"), its title and a way to make a new recipe of it.
class KSTestRecipeClass final {
public:
    template <class Recipe> static KSTestRecipeClass of() {
        return KSTestRecipeClass(Object::demangledName(typeid(Recipe)), &Recipe::title,
                                 [] { return std::make_shared<Recipe>(); });
    }

    // Every recipe class of the shell, in the order the settings window offers them.
    static const std::vector<KSTestRecipeClass>& recipeClasses();
    // The recipe class of that name; nullptr when no recipe class has it.
    static const KSTestRecipeClass* classNamed(std::string_view name);

    const std::string& name() const { return _name; }
    std::string title() const { return _title(); }
    std::shared_ptr<KSTestRecipe> newRecipe() const { return _newRecipe(); }

private:
    KSTestRecipeClass(std::string name, std::string (*title)(),
                      std::function<std::shared_ptr<KSTestRecipe>()> newRecipe)
        : _name(std::move(name)), _title(title), _newRecipe(std::move(newRecipe)) {}

    std::string _name;
    std::string (*_title)();
    std::function<std::shared_ptr<KSTestRecipe>()> _newRecipe;
};
