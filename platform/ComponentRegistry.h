// Component types by name, so that data can name a component to add (a skin's extra behaviour).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    template <class T>
    void Register(std::string typeName) {
        factories_[std::move(typeName)] = [] { return std::make_unique<T>(); };
    }
    // Null when no type has that name.
    std::unique_ptr<Component> Create(std::string_view typeName) const;
    bool Has(std::string_view typeName) const { return factories_.find(std::string(typeName)) != factories_.end(); }

private:
    std::map<std::string, Factory> factories_;
};

}  // namespace Platform
