// What the player module hands to the work and home modules after a role download or a role
// push: companies the user works for and residences the user holds. Those modules install the
// receivers when they start; until then a hand-over finds no module and is only logged.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class CEngLooper;

struct Player_Company {
    uint64_t nCode;
    uint32_t nFlag;  // 2 company; 10 a land residence; 18 a resident role
    uint32_t nZero;
};

struct Player_HandOver {
    // The work module: merges companies and checks their downloads.
    std::function<void(CEngLooper*, const std::vector<Player_Company>&)> saveCompanies;
    // The work module: forgets a company the user left.
    std::function<void(CEngLooper*, uint64_t)> forgetCompany;
    // The home module: merges (or, with `remove`, removes) residences.
    std::function<void(CEngLooper*, const std::map<uint64_t, Player_Company>&, bool remove)>
        saveResidents;
};

// Installs the receivers (an empty member leaves that hand-over without a module).
void Player_Set_HandOver(const Player_HandOver& receivers);

void Player_Hand_Companies(CEngLooper* looper, const std::vector<Player_Company>& companies);
void Player_Forget_Company(CEngLooper* looper, uint64_t company);
void Player_Hand_Residents(CEngLooper* looper, const std::map<uint64_t, Player_Company>& residents,
                           bool remove);
