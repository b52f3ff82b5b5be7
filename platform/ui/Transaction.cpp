#include "platform/ui/Transaction.h"

#include "platform/ui/AnimationEngine.h"

void Transaction::begin()
{
    AnimationEngine::shared().beginTransaction();
}
void Transaction::commit()
{
    AnimationEngine::shared().commitTransaction();
}
void Transaction::setAnimationDuration(double seconds)
{
    AnimationEngine::shared().setTransactionDuration(seconds);
}
double Transaction::animationDuration()
{
    return AnimationEngine::shared().transactionDuration();
}
void Transaction::setDisableActions(bool disable)
{
    AnimationEngine::shared().setTransactionDisablesActions(disable);
}
bool Transaction::disableActions()
{
    return AnimationEngine::shared().transactionDisablesActions();
}
bool Transaction::isOpen()
{
    return AnimationEngine::shared().insideTransaction();
}
