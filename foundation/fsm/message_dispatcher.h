#pragma once
// Carried with the entity family; it has no operations yet.

class MessageDispatcher final {};
